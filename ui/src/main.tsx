import { render } from 'preact';
import './styles.css';
import { platform } from './commands';
import { App } from './frame/App';
import { platformWords } from './platform';

// Every platform word must be right from the first paint, so nothing draws before `platform` settles.
platform()
  .catch(() => null)
  .then((answer) => {
    render(<App words={platformWords(answer)} />, document.getElementById('root')!);
  });
