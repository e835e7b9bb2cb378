import { render } from 'preact';
// The page brings its own font, so text measures the same on every system (the map's labels are
// fitted by a flat width estimate made for it).
import '@fontsource-variable/inter/wght.css';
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
