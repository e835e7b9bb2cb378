import { render } from 'preact';
import './styles.css';
import { App } from './App';
import { callCommand } from './bridge';
import { platformWords } from './platform';
import { SearchPanel } from './search/SearchPanel';

// Every platform word must be right from the first paint, so nothing draws before `platform` settles.
callCommand('platform')
  .catch(() => null)
  .then((answer) => {
    render(<App words={platformWords(answer)} searchPanel={SearchPanel} />, document.getElementById('root')!);
  });
