// Stands for the texts of the page: the server generates this script for
// each space and language, and serves it in place of this file.
