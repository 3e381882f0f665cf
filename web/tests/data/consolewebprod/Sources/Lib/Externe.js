/*[NO_MODULE]*/
window.externe = 1;
