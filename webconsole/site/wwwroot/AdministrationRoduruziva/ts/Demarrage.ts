/*[NO_MODULE]*/
// The page's entry point: the start page calls Main(options) once loaded.

function Main(AOptions: unknown): void {
  require('Main.js').Main(AOptions);
}
