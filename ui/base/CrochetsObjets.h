// The collaborators a page or a window receives from its owner (its
// std::function and interface members) named while the object lives: each
// object that has some holds a TCrochetsObjet listing them, with what tells
// whether each is set now.  Nothing is read until somebody asks
// (CrochetsObjetsVivants: the program's seam, a test), so that a command a
// window offers and its owner left without a collaborator is found before a
// person clicks it and sees nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Quorlin {

struct TEtatCrochetObjet {
  std::string Classe;
  std::string Nom;
  bool Defini = false;
};

class TCrochetsObjet {
public:
  struct TCrochet {
    const char* Nom;
    std::function<bool()> EstDefini;
  };

  // AClasse: the class that declares the hooks, as written.
  TCrochetsObjet(const char* AClasse, std::vector<TCrochet> ACrochets);
  ~TCrochetsObjet();
  TCrochetsObjet(const TCrochetsObjet&) = delete;
  TCrochetsObjet& operator=(const TCrochetsObjet&) = delete;

private:
  friend std::vector<TEtatCrochetObjet> CrochetsObjetsVivants();
  const char* FClasse;
  std::vector<TCrochet> FCrochets;
  TCrochetsObjet* FPrecedent = nullptr;
  TCrochetsObjet* FSuivant = nullptr;
};

// The hooks of the objects alive now, the oldest object first, each hook
// in its object's order.
std::vector<TEtatCrochetObjet> CrochetsObjetsVivants();

} // namespace Quorlin

// One hook of the object being made, by its member's name.
#define QL_CROCHET_OBJET(NOM) ::Quorlin::TCrochetsObjet::TCrochet{#NOM, [this] { return bool(NOM); }}
// One hook of a record the object holds (its member AMEMBRE of type ATYPE),
// named "ATYPE::ACHAMP" as the record declares it.
#define QL_CROCHET_CHAMP(ATYPE, ACHAMP, AMEMBRE)                                                                   \
  ::Quorlin::TCrochetsObjet::TCrochet {                                                                            \
    #ATYPE "::" #ACHAMP, [this] { return bool(AMEMBRE.ACHAMP); }                                                   \
  }
// One hook the object needs only when ADISPENSE is false.
#define QL_CROCHET_OBJET_SAUF(NOM, ADISPENSE)                                                                      \
  ::Quorlin::TCrochetsObjet::TCrochet {                                                                            \
    #NOM, [this] { return (ADISPENSE) || bool(NOM); }                                                              \
  }
