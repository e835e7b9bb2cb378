// The version the About panel shows and reports with an issue.
export const APP_VERSION = '0.4.1';
