// A settings file in memory, with the number of saves, for the tests of the
// services that keep a section of it.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "platform/rtl/Chaine.h"

namespace QuorlinTest {

using namespace Quorlin;

// A settings file in memory: the application's document and a shared one.
class TPersistanceMemoire : public TImplemente<TObjetInterfacable, IPersistanceParametresApplicatif> {
  QL_CLASSE(TPersistanceMemoire, TObjetInterfacable)
public:
  TPersistanceMemoire(const String& APropre = u"<ROOT/>", const String& APartage = u"<ROOT/>",
                      TypeNiveauDossierSpecial ANiveau = TypeNiveauDossierSpecial::NDS_AppliVersionnee)
      : FPropre(TDocumentXml::DepuisTexte(APropre)), FPartage(TDocumentXml::DepuisTexte(APartage)),
        FNiveau(ANiveau) {}

  TDocumentXml GetDocument() override { return FPropre; }
  TypeVersion GetVersion() override { return TypeVersion{1}; }
  bool GetCorrompu() override { return false; }
  void LireFichier() override {}
  void ReInitialiserDocument(bool) override {}
  void EffacerCorruption() override {}
  TypeNiveauDossierSpecial GetNiveauDossierSpecial() override { return FNiveau; }
  TNoeudXml GetNodeRoot() override { return FPropre.Racine(); }
  // Works on the application's document alone: a section present only in the shared one is not
  // seen here, so a new node is created beside it.
  TNoeudXml AjouterNoeud(const String& ANom, int32_t AVersion, bool ARecreer) override {
    TNoeudXml racine = FPropre.Racine();
    TNoeudXml noeud = Fils(racine, ANom);
    if (noeud && ARecreer) {
      racine.RetirerFils(noeud);
      // Emptied so that the next test creates a fresh node; otherwise the one just detached from
      // the root would be returned.
      noeud = TNoeudXml();
    }
    if (!noeud) noeud = racine.AjouterFils(FPropre.CreerElement(ANom));
    // Version 0 leaves the attribute alone: a node kept with VERSION 3 stays at 3, and a new one
    // has none, which AtteindreNoeud reports as 1.
    if (AVersion != 0) noeud.AffecterAttribut(u"VERSION", IntToStr(AVersion));
    return noeud;
  }
  bool AtteindreNoeud(const String& ANom, TNoeudXml& ANoeud, bool& AModele, int32_t& AVersion) override {
    ANoeud = Fils(FPropre.Racine(), ANom);
    // True as soon as the application's document lacks the section, even if the shared one lacks
    // it too; only the returned bool tells these cases apart.
    AModele = !ANoeud;
    if (!ANoeud) ANoeud = Fils(FPartage.Racine(), ANom);
    // A found node whose VERSION is missing or not a number counts as 1; 0 means no node at all.
    AVersion = ANoeud ? StrToIntDef(ANoeud.Attribut(u"VERSION"), 1) : 0;
    return bool(ANoeud);
  }
  bool EcrireFichier() override {
    // Nothing is written: a save always succeeds and leaves only this count.
    ++FSauvegardes;
    return true;
  }

  // The root element as text.
  String Texte() const { return FPropre.Racine().EnTexte(); }
  int FSauvegardes = 0;

private:
  static TNoeudXml Fils(const TNoeudXml& ARacine, const String& ANom) {
    for (const TNoeudXml& f : ARacine.Fils())
      if (f.Nom() == ANom) return f;
    return TNoeudXml();
  }
  TDocumentXml FPropre, FPartage;
  TypeNiveauDossierSpecial FNiveau;
};

} // namespace QuorlinTest
