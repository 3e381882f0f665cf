// The user base as an import target: the services and context the users'
// table is built with, the columns it offers, its mapping read from and
// written into the users' section of a format; and the text simulation view
// that carries the user import's options.
#include "console/import/ImportBaseUtilisateurs.h"
#include "console/import/ImportUtilisateurs.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ImportBaseUtilisateursTest {

using namespace Quorlin;

// A user-base manager with no base: enough for the views.
class TGestionBaseSansBase : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
  QL_CLASSE(TGestionBaseSansBase, TObjetInterfacable)
public:
  // Null or false from each method: with this manager the first test expects the view's FBase to
  // be null, while the table and its columns must still be there.
  TRef<IInformationApplication> InformationApplication() override { return nullptr; }
  TBaseXiUTI* BaseXiUTI() override { return nullptr; }
  bool BaseDeTravailCreee() override { return false; }
  bool OptionConstruction() override { return false; }
};

// Grants nothing. The tests only need its presence: handing it to the view must register one more
// service under its IID.
class TDroitsEssai : public TImplemente<TObjetInterfacable, IGestionDroitsFonctionnelsAdmin> {
  QL_CLASSE(TDroitsEssai, TObjetInterfacable)
public:
  // The rights passed by reference are left as the caller filled them.
  void GetDroitsGroupe(TypeDroitsFonctionnelsAdmin&, uint32_t) override {}
  bool EnregistrerDroitsGroupe(uint32_t, const TypeDroitsFonctionnelsAdmin&) override { return false; }
  void GetDroitsAdministrateur(TypeDroitsFonctionnelsAdmin&, uint32_t, uint32_t) override {}
};

// Has no interface of its own, so the view receives it as a plain IInterface and files it under
// KIID_InfosPublicationEnCours, a key that stands for the context rather than for a type.
class TPublicationEssai : public TObjetInterfacable {
  QL_CLASSE(TPublicationEssai, TObjetInterfacable)
};

// Null stands for an absent service. The callers keep their services in TRefs declared before the
// view, so these are released after it.
std::unique_ptr<TViewImportBaseUtilisateurs> Vue(IGestionBaseUtilisateurs* ABase, IGestionDroitsFonctionnelsAdmin* ADroits,
                                                 IInterface* APublication) {
  std::unique_ptr<TViewImportBaseUtilisateurs> vue(
      Nouveau<TViewImportBaseUtilisateurs>(ABase, ADroits, APublication));
  // Selects the only table at once, since the tests read GetTable() and FViewTable without
  // choosing one themselves.
  vue->SetTableActive(0);
  return vue;
}

TEST(ViewImportBaseUtilisateurs, ServicesContexteEtTableDesUtilisateurs) {
  TRef<TGestionBaseSansBase> base(Nouveau<TGestionBaseSansBase>());
  TRef<TDroitsEssai> droits(Nouveau<TDroitsEssai>());
  TRef<TPublicationEssai> publication(Nouveau<TPublicationEssai>());
  // Droits and Publication say which optional services are given; Attendus lists the exact keys
  // the view must then hold.
  struct Cas {
    const char* Nom;
    bool Droits, Publication;
    std::vector<TGUID> Attendus;
  };
  const std::vector<Cas> cas{
      {"la base seule", false, false, {IGestionBaseUtilisateurs::IID}},
      {"les trois", true, true,
       {IGestionBaseUtilisateurs::IID, IGestionDroitsFonctionnelsAdmin::IID, KIID_InfosPublicationEnCours}},
      {"sans publication", true, false, {IGestionBaseUtilisateurs::IID, IGestionDroitsFonctionnelsAdmin::IID}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto vue = Vue(base.Get(), c.Droits ? droits.Get() : nullptr, c.Publication ? publication.Get() : nullptr);
    EXPECT_EQ(vue->FBase, nullptr);
    // The size is compared before the keys: with equal sizes and each expected key found, no extra
    // service can be registered, not even a null entry for an absent one.
    ASSERT_EQ(vue->FHashMapInterfaces.size(), c.Attendus.size());
    for (const TGUID& g : c.Attendus) EXPECT_TRUE(vue->FHashMapInterfaces.count(g));
    // The import made for the table holds the same services and context.
    auto* import = dynamic_cast<TImportUtilisateurs*>(vue->GetTable());
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->FInterfaces.size(), c.Attendus.size());
    // These flags are expected alike in the three cases, so they do not depend on the rights
    // service or on the publication context.
    EXPECT_TRUE(import->FContexte.PeutGererDonneesSensibles);
    EXPECT_TRUE(import->FContexte.VersionClientServeur);
    EXPECT_FALSE(import->FContexte.ModeAutomatique);
    // Families are assigned by the users' table.
    EXPECT_TRUE(import->AffecterFamilles);
  }
  auto vue = Vue(base.Get(), nullptr, nullptr);
  EXPECT_EQ(vue->GetNombreTables(), 1);
  EXPECT_EQ(vue->GetLibelleTableParPosition(0), u"Utilisateurs");
  EXPECT_EQ(vue->GetNomRefTableCourante(), u"Users");
  // The columns are the user import's (no password without the rights
  // service), the family among them.
  std::vector<std::string> offerts;
  // Names are full paths, joined by "~": "IDetNOM~IDetNOM~Nom" is a field in a group that itself
  // lies in a group of the same name.
  for (int32_t i = 0; i < vue->FViewTable->GetNombreChamps(); ++i)
    offerts.push_back(ChaineVersUtf8(vue->FViewTable->GetNomChampParPosition(i)));
  // Order counts as well as content. Of the names DescriptionsChamps lists, Numero, Pwd,
  // CompletFixe and CompletPort are not offered, and Fixe and Port appear only as groups in front
  // of their parts.
  EXPECT_EQ(offerts, (std::vector<std::string>{"IDLDAP", "Civ", "IDetNOM~IDetNOM~Nom", "Prenom", "IDetNOM~CAS",
                                               "NewCAS", "IDetNOM~ADFS", "NewADFS", "IDetNOM~SAML", "NewSAML",
                                               "IDetNOM~IDetNOM~Login", "Mail", "Fixe~NumeroFixe", "Fixe~IndicFixe",
                                               "Port~NumeroPort", "Port~IndicPort", "Famille"}));
}

TEST(ViewImportBaseUtilisateurs, CorrespondanceDeLaSectionDesUtilisateurs) {
  TRef<TGestionBaseSansBase> base(Nouveau<TGestionBaseSansBase>());
  auto vue = Vue(base.Get(), nullptr, nullptr);
  TImport* table = dynamic_cast<TImport*>(vue->GetTable());
  ASSERT_NE(table, nullptr);
  TCorrespondanceImport correspondance(false);
  correspondance.Associer(u"identifiant", table->ChercherChamp(u"Login"));
  // The title holds dots, as do the format's own keys such as GENERAL.SEPARATEUR. It must stay one
  // column: the count of 3 after writing and the lookup after reading back would fail if it were
  // split.
  correspondance.Associer(u"n.o.m", table->ChercherChamp(u"Nom"));
  // A column of the source that feeds no field still counts as an entry of the mapping.
  correspondance.Associer(u"inutile", nullptr);

  // No section for the users: the mapping given is cleared.
  TProprietes format;
  // Lies outside the users' section and is checked again after the writes, which must leave the
  // rest of the format alone.
  format.Ajouter(u"GENERAL.SEPARATEUR", TypeValeurProp(int32_t(59)));
  vue->LireOptions(&format, &correspondance);
  // Three columns were associated above, so 0 shows that reading replaces the mapping instead of
  // adding to it.
  EXPECT_EQ(correspondance.GetNombre(), 0);
  // Writing without a mapping only makes the section.
  vue->EcrireOptions(&format, nullptr);
  TProprietes* section = SousArbreProprietes(&format, u"Users");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->NbProprietes(), 0);

  // With one: emptied, then one entry per column, its field or empty.
  section->Ajouter(u"ancienne", TypeValeurProp(String(u"Nom")));
  // Associated again because LireOptions emptied the mapping above.
  correspondance.Associer(u"identifiant", table->ChercherChamp(u"Login"));
  correspondance.Associer(u"n.o.m", table->ChercherChamp(u"Nom"));
  correspondance.Associer(u"inutile", nullptr);
  vue->EcrireOptions(&format, &correspondance);
  // Looked up afresh, so the checks do not depend on the section object having survived the write.
  section = SousArbreProprietes(&format, u"Users");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->NbProprietes(), 3);
  EXPECT_FALSE(section->ProprieteExiste(u"ancienne"));
  // The field is stored under its short name, not under its path "IDetNOM~IDetNOM~Login".
  EXPECT_EQ(section->Get(u"identifiant", String(u"?")), u"Login");
  // The "?" default tells the two cases apart: a missing entry would give "?", an entry written
  // without a field gives an empty text.
  EXPECT_EQ(section->Get(u"inutile", String(u"?")), u"");
  EXPECT_EQ(format.Get(u"GENERAL.SEPARATEUR", int32_t(0)), 59);

  // Read back into another mapping: the same columns and fields.
  TCorrespondanceImport relue(false);
  vue->LireOptions(&format, &relue);
  ASSERT_EQ(relue.GetNombre(), 3);
  // Pointers are compared: both mappings must lead to the very same field objects, those of the
  // table's import.
  EXPECT_EQ(relue.GetChamp(u"identifiant"), table->ChercherChamp(u"Login"));
  EXPECT_EQ(relue.GetChamp(u"n.o.m"), table->ChercherChamp(u"Nom"));
  // The count of 3 checked above shows that this column was read; the null then means it has no
  // field.
  EXPECT_EQ(relue.GetChamp(u"inutile"), nullptr);
}

TEST(ViewImportSimulationUtilisateurs, OptionsDeLaSourceEtDeLImportDesUtilisateurs) {
  TViewImportSimulationUtilisateurs vue;
  EXPECT_EQ(vue.FTypeSource, TypeSourceImport::tsiTexteAvecSeparateur);
  ASSERT_NE(vue.ViewSourceTxt(), nullptr);
  ASSERT_NE(dynamic_cast<TOptionsFormatImportVN*>(vue.FOptionsFormat.get()), nullptr);
  // One object seen through two types: what is set through OptionsFormatVN() is what
  // FOptionsFormat holds when the options are written.
  EXPECT_EQ(vue.OptionsFormatVN(), vue.FOptionsFormat.get());
  vue.ViewSourceTxt()->FSeparateurChamps = u';';
  vue.ViewSourceTxt()->FNePasImporterXPremieresLignes = 2;
  vue.FViewSource->FNombreLignesASimuler = -1;
  vue.OptionsFormatVN()->FFermerApresAction = true;
  // A tree without this option reads as true, as the format options' own test expects, so the
  // false found after reading back can only come from the stored value.
  vue.OptionsFormatVN()->FAccepteDoublon = false;
  TProprietes general;
  vue.EcrireOptions(&general);
  // The source's keys and the import's FERMERAPRESACTION are looked up side by side: both sets of
  // options share one level of the tree.
  for (const char16_t* cle : {u"AVECENTETE", u"LIGNESENTETE", u"SEPARATEUR", u"TOUTVOIR", u"MASQUERIGNORE",
                              u"FERMERAPRESACTION"})
    EXPECT_TRUE(general.ProprieteExiste(cle)) << ChaineVersUtf8(cle);

  // A second view, so that the values checked can only have come through the tree.
  TViewImportSimulationUtilisateurs relue;
  relue.LireOptions(&general);
  EXPECT_EQ(relue.ViewSourceTxt()->FSeparateurChamps, u';');
  EXPECT_EQ(relue.ViewSourceTxt()->FNePasImporterXPremieresLignes, 2);
  EXPECT_EQ(relue.FViewSource->FNombreLignesASimuler, -1);
  EXPECT_TRUE(relue.OptionsFormatVN()->FFermerApresAction);
  EXPECT_FALSE(relue.OptionsFormatVN()->FAccepteDoublon);
}

} // namespace QuorlinTest::ImportBaseUtilisateursTest
