// An import that counts what it created and modified, entity by entity, and
// writes the French summary shown at the end; it also tells an optional
// observer how the import goes.
#pragma once

#include "console/import/ImportExportGenerique.h"

#include <memory>

namespace Quorlin {

QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportAucuneDonneeTraitee, u"Aucune nouvelle donnée n'a été importée")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportAutreDonneeTraitee, u"Autre donnée créée ou modifiée")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportAutresDonneesTraitees, u"Autres données créées ou modifiées")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportUneLigneIgnoree, u"Une ligne a été ignorée")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportPlusieursLignesIgnorees, u"%d lignes ont été ignorées")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportUneLigneEnErreur, u"Une ligne n'a pas été traitée correctement")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportPlusieursLignesEnErreurs, u"%d lignes n'ont pas été traitées correctement")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportLigneEnErreur_DS, u"- ligne %0:d : %1:s")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportLigneColonneEnErreur_DSS, u"- ligne %0:d, colonne %1:s : %2:s")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportLigneEnErreurSansMotif_D, u"- ligne %d")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportAutreLigneEnErreur, u"- et une autre ligne")
QL_RESSOURCE(ImportAvecRapport, ImportAvecRapport_RS_ImportAutresLignesEnErreur_D, u"- et %d autres lignes")

struct TypeMessageRapportImport {
  String Entite;
  const TChaineRessource* Cree = nullptr;
  const TChaineRessource* Crees = nullptr;  // with one %d
  const TChaineRessource* Modif = nullptr;
  const TChaineRessource* Modifs = nullptr;  // with one %d
};

class TEntitePourRapport : public TObjet {
  QL_CLASSE(TEntitePourRapport, TObjet)
public:
  explicit TEntitePourRapport(bool AEstPrincipale) : FEstEntitePrincipale(AEstPrincipale) {}
  bool FEstEntitePrincipale;
  int32_t FNbCreation = 0;
  int32_t FNbModification = 0;
};

struct IImportObservateur : IInterface {
  QL_INTERFACE(IImportObservateur, IInterface, "{6E0C6C4B-2F0B-4D0C-9E0A-7B61F8C0A2D1}")
  virtual void DebutImport() = 0;
  virtual void DebutTuple(int32_t ANumero, const String& AValeurs) = 0;
  virtual void FinTuple(int32_t ANumero, bool ATuplePris) = 0;
  virtual void FinImport() = 0;
  virtual void Operation5() = 0;
};

// A row's cells joined by the separator, quoted where a cell needs it (as a
// delimited text line).
String JoindreCellulesDelimitees(const std::vector<String>& ACellules, char16_t ASeparateur);

class TImportAvecRapport : public TImport {
  QL_CLASSE(TImportAvecRapport, TImport)
public:
  using TImport::TImport;
  ~TImportAvecRapport() override;

  void DebutImport(TCorrespondanceImport* ACorrespondance) override;
  void DebutTuple(int32_t ANumero, TSourceImport* ASource, TCorrespondanceImport* ACorrespondance) override;
  void FinTuple(int32_t ANumero, int32_t ANbTraites) override;
  void Terminer() override;

  virtual String TexteFinRapport() { return String(); }
  virtual String TexteApresEntites() { return String(); }

  void DefinirMessages(const std::vector<TypeMessageRapportImport>& AMessages) { FMessages = AMessages; }
  int32_t IndiceEntite(const String& AEntite, bool AEstPrincipale);
  void AjouterCreations(const String& AEntite, bool AEstPrincipale, int32_t ANombre);
  void AjouterModifications(const String& AEntite, bool AEstPrincipale, int32_t ANombre);
  // The rows counted as failed are those the subclass counted in
  // FNbLignesEnErreur and those the import loop recorded; each of the
  // latter is named below the count by its line and why it failed (the
  // first KNbLignesEnErreurDetaillees of them, then how many more).
  String GenererRapport();
  static constexpr size_t KNbLignesEnErreurDetaillees = 100;

  std::vector<TypeMessageRapportImport> FMessages;
  std::vector<std::pair<String, std::unique_ptr<TEntitePourRapport>>> FEntites;
  int32_t FMarqueur = -1;
  TRef<IImportObservateur> FObservateur;
  int32_t FDernierNbTraites = 0;

private:
  String TexteCreations(const String& AEntite, int32_t N) const;
  String TexteModifications(const String& AEntite, int32_t N) const;
};

} // namespace Quorlin
