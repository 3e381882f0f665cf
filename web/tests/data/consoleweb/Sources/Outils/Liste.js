/* A list of things. */
function Liste() {
  this.elements = [];
}
Liste.prototype.taille = function () {
  return this.elements.length;
};
