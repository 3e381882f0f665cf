/*[NO_MODULE]*/
window.outil = { version: 1 };
