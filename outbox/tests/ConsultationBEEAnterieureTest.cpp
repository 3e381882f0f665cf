/*
 * Checks that mail left in an earlier store can still be read through a second manager, and when
 * that earlier store is opened and closed. A first manager writes one mail and is closed; a second
 * one, over another folder, is pointed at the first one's store and queried through an extension
 * of its tables. Both managers use the same user double, and a hand-moved clock steps through the
 * idle delay without waiting.
 */
#include "outbox/tests/GestionBaseBBEEEssai.h"

#include "foundation/DictionnaireExtensions.h"
#include "outbox/ConsultationBEEAnterieure.h"

using namespace Quorlin;
using namespace EssaiBBEE;

namespace ConsultationBEEAnterieureTest {

namespace fs = std::filesystem;

// A TDateTime counts days, so the .5 is noon and 1.0 / 1440 is one minute.
constexpr TDateTime Midi = 45322.5;
constexpr TDateTime Minute = 1.0 / 1440;

// The key is the same sixteen bytes whatever the address, so changing Adresse is enough to switch
// account in mid-test.
class TUtilisateurAnterieurEssai : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecteBBEE> {
  QL_CLASSE(TUtilisateurAnterieurEssai, TObjetInterfacable)
public:
  TypeLoginOffusque GetAdresseExpediteur() override { return TypeLoginOffusque::Create(Adresse); }
  TBytes GetCleChiffrement() override { return TBytes(16, 7); }
  TypeEtatUtilisateurConnecteBBEE GetEtat() override { return {}; }
  void SetEtat(const TypeEtatUtilisateurConnecteBBEE&) override {}
  void SetJeton(TypeJetonLoginBBEE) override {}
  void Verrouiller() override {}
  void Deverrouiller() override {}
  String Adresse = u"a@lycee.example";
};

void RemplacerUtilisateur(TGestionBaseEssai& AGestion, IGestionUtilisateurConnecteBBEE* AUtilisateur) {
  TDictionnaireExtensions* e = AGestion.Tables()->Extensions();
  e->SupprimerExtension(IGestionUtilisateurConnecteBBEE::IID);
  e->AjouterExtension(IGestionUtilisateurConnecteBBEE::IID, AUtilisateur);
}

// The previous release's store answers the current base's user; it is
// closed ten minutes after the last query and opened again by the next;
// changing its folder closes it at once.
TEST(ConsultationBEEAnterieure, ListeEtContenuPuisFermetureApresDixMinutes) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Midi);
  TRef<TUtilisateurAnterieurEssai> utilisateur(Nouveau<TUtilisateurAnterieurEssai>());
  const String ancien = dossier.CheminChaine() + u"/ancien";
  {
    // The inner scope matters: its end destroys g, which closes the first store before the second
    // manager reads it.
    TGestionBaseEssai g(ancien);
    g.Demarrer();
    g.AjouterExpediteur(u"a@lycee.example");
    RemplacerUtilisateur(g, utilisateur.Get());
    TypeCourrierSmtp c;
    c.Identifiant = u"<vieux>";
    c.Objet = u"Vieux";
    c.Donnees = u"Texte d'avant";
    g.Gestion->GetServiceGestionBoiteEnvoiEMail()->AjouterEmails({c});
  }
  TGestionBaseEssai g(dossier.CheminChaine() + u"/nouveau");
  g.Demarrer();
  RemplacerUtilisateur(g, utilisateur.Get());
  TRef<IConsultationBEEAnterieure> consultation = g.Tables()->Extensions()->Get<IConsultationBEEAnterieure>(false);
  // With no earlier path set, queries give empty answers instead of throwing.
  EXPECT_FALSE(consultation->PeutConsulter());
  EXPECT_TRUE(consultation->DemanderListeEmails().empty());
  EXPECT_EQ(consultation->DemanderContenuCourrierEnvoye(u"<vieux>").Contenu, u"");

  g.Gestion->SetCheminMonofichierPrecedent(ancien + u"/BaseEmailsEnvoyes");
  ASSERT_TRUE(consultation->PeutConsulter());
  EXPECT_EQ(consultation->DemanderListeEmails(), std::vector<String>{u"<vieux>"});
  auto* c = dynamic_cast<TConsultationBEEAnterieure*>(consultation.Get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->EstOuverte());
  horloge.Avancer(9 * Minute);
  EXPECT_EQ(consultation->DemanderContenuCourrierEnvoye(u"<vieux>").Contenu, u"Texte d'avant");
  // Eighteen minutes after the list but nine after the content query, so the store stays open; 1.5
  // more make 10.5 and it closes.
  horloge.Avancer(9 * Minute);
  c->TacheFermeture()->VerifierExecution();
  EXPECT_TRUE(c->EstOuverte());
  horloge.Avancer(1.5 * Minute);
  c->TacheFermeture()->VerifierExecution();
  EXPECT_FALSE(c->EstOuverte());
  // Another account finds nothing of it.
  utilisateur->Adresse = u"b@lycee.example";
  EXPECT_TRUE(consultation->DemanderListeEmails().empty());
  EXPECT_TRUE(c->EstOuverte());
  // An empty path closes the store without the task being run.
  g.Gestion->SetCheminMonofichierPrecedent(String());
  EXPECT_FALSE(c->EstOuverte());
  EXPECT_FALSE(consultation->PeutConsulter());
}

} // namespace ConsultationBEEAnterieureTest
