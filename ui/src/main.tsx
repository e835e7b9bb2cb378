import { render } from 'preact';
import './styles.css';

function App() {
  return <main>Quillbay</main>;
}

render(<App />, document.getElementById('root')!);
