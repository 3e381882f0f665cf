// What a console script declares it needs: its require() and
// require.ressource() calls on a quoted name, each optionally followed on its
// line by a "/*ql-import …*/" annotation, the groups it marks as deferred,
// and whether it is wrapped as a module.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "platform/rtl/ChaineRessource.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TRegExWeb;

QL_RESSOURCE(ExtraireInfosFichier, RS_EchecLectureFichier, u"Echec lecture fichier ")
QL_RESSOURCE(ExtraireInfosFichier, RS_RetourChariotIncorrect, u"Retour chariot incorrect dans ")
QL_RESSOURCE(ExtraireInfosFichier, RS_AncienCommentaireRequire_SS,
             u"Erreur require avec ancien type de comm obsolète %s - %s")
QL_RESSOURCE(ExtraireInfosFichier, RS_InfoSuppRequireInconnue, u"Erreur infos supp require non connue ")
QL_RESSOURCE(ExtraireInfosFichier, RS_DeferSansGroupe, u"Erreur infos supp require, defer marqué sans groupe ")

// One require of a file.
struct TypeRequire {
  String NomRacine;  // trimmed, unquoted, "/" as "\", lower case
  String NomBloc;    // the group of "groupe=", as written
  // Spaces it is limited to, or excluded from; may hold the keywords
  // "espaces" (every non-mobile space) and "mobiles".
  TypeEnsemble<String> Espaces;
  TypeEnsemble<String> EspacesExclus;
  bool PourDev = false;
  bool PourProd = false;
  bool NoMinification = false;  // set by a require processor only
  String StrLigne;               // carried for a require processor
  bool DerogationRepertoire = false;

  // With ".js" when the lookup had to add it.
  String GetNom(bool AExtensionCorrigee) const { return AExtensionCorrigee ? NomRacine + u".js" : NomRacine; }
};

class TExtraireInfosFichier {
public:
  TExtraireInfosFichier();
  ~TExtraireInfosFichier();

  // Reads and analyses one file; False (with its message) when it cannot be
  // decoded.  A file that cannot be opened raises.
  bool Extraire(const String& ANomComplet, std::vector<String>* AErreurs);
  // The analysis alone; AChemin names the file in messages.
  void AnalyserContenu(StringView ATexte, const String& AChemin, std::vector<String>* AErreurs);

  std::vector<TypeRequire> FListeRequire;
  std::vector<TypeRequire> FListeRessources;
  TypeEnsemble<String> FListeGroupesDefer;
  bool FPrivateJS = false;

private:
  std::unique_ptr<TRegExWeb> FRegExQlImport;
};

// Trimmed, one pair of matching quotes removed, "/" as "\", lower case.
String NormaliserNomRequis(StringView ANom);

} // namespace Quorlin
