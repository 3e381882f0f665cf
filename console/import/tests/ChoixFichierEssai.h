// The local file service of the import tests, its dialogs answered by the
// test: the path given in Reponse (none: cancelled), what each dialog was
// asked with kept; a name the dialog gives (Alias) may stand for a file of
// the test (Cible).
#pragma once

#include "ui/controls/QLDialogueSystemeFichiers.h"

#include <vector>

namespace QuorlinTest {

class TChoixFichierEssai : public Quorlin::TGUIChoixFichierLocal {
  QL_CLASSE(TChoixFichierEssai, Quorlin::TGUIChoixFichierLocal)
public:
  TChoixFichierEssai() : Quorlin::TGUIChoixFichierLocal(Quorlin::TOpenOptions()) {}
  bool ChoisirFichierAOuvrir(Quorlin::String& AChemin, int32_t, const Quorlin::String& ATitre, const Quorlin::String&,
                             const Quorlin::String& ADossier, const Quorlin::String& AExtension,
                             const Quorlin::TypeDefinitionsFiltre& AFiltres) override {
    Titre = ATitre;
    Titres.push_back(ATitre);
    Dossier = ADossier;
    Extension = AExtension;
    Filtres = AFiltres.FDefinitions.size();
    ChaineFiltre = AFiltres.ConstruireChaineFiltre();
    if (Reponse.empty()) return false;
    AChemin = Reponse;
    return true;
  }
  bool ChoisirFichierAEnregistrer(Quorlin::String& AChemin, int32_t AOption, const Quorlin::String& ATitre,
                                  const Quorlin::String& ABouton, const Quorlin::String& ADossier,
                                  const Quorlin::String& AExtension,
                                  const Quorlin::TypeDefinitionsFiltre& AFiltres) override {
    Propose = AChemin;
    return ChoisirFichierAOuvrir(AChemin, AOption, ATitre, ABouton, ADossier, AExtension, AFiltres);
  }
  bool LireFichier(const Quorlin::String& AChemin, Quorlin::TBytes& AOctets) override {
    return Quorlin::TGUIChoixFichierLocal::LireFichier(!Alias.empty() && AChemin == Alias ? Cible : AChemin, AOctets);
  }

  Quorlin::String Reponse, Titre, Dossier, Extension, Alias, Cible;
  // The name the save dialog was opened on.
  Quorlin::String Propose;
  // The dialog's types as the dialog reads them, the one shown first first.
  Quorlin::String ChaineFiltre;
  std::vector<Quorlin::String> Titres;
  size_t Filtres = 0;
};

} // namespace QuorlinTest
