// The version the About panel shows and reports with an issue: the build hands in the project's
// version; a page built on its own falls back to its package's.
import { version as packageVersion } from '../package.json';

export const APP_VERSION: string = import.meta.env.VITE_QUILLBAY_VERSION || packageVersion;
