// A controller killed while it commits user changes to its ".profils" file
// by appending them: every reopening holds each acknowledged change.
#include "database/commands/LectureEcritureCommandesModifications.h"
#include "database/tests/AccesDisqueDefaillant.h"
#include "serialisation/Erreur.h"
#include "userbase/tests/NetBaseUTIFichierEssai.h"

using namespace EssaiBaseXiUTI;

namespace {

// Change i always falls on the user i % 8, whose Ident is i % 8 + 1. ContenuPanneApres and
// ChangerUtilisateur both use this rule, so expected and real contents stay comparable only if the
// two are changed together.
constexpr int32_t cNbUtilisateursPanne = 8;

String NomPanne(int32_t AChangement) { return u"U" + IntToStr(AChangement % cNbUtilisateursPanne); }

// Ident → "name|first name|change", once every change up to AChangement is
// committed.
std::map<uint32_t, std::string> ContenuPanneApres(int32_t AChangement) {
  // Starts from the state at creation (first name "P", change 0), then replays at most the last
  // eight changes, since older ones have been overwritten. For AChangement = 10 the loop runs from
  // 3 to 10: Ident 3 ends as "U2|10|10" and Ident 4 as "U3|3|3". For 3 it runs from 1 to 3, and
  // Ident 1 stays "U0|P|0".
  std::map<uint32_t, std::string> r;
  for (int32_t k = 0; k < cNbUtilisateursPanne; ++k) r[uint32_t(k + 1)] = U8(NomPanne(k)) + "|P|0";
  for (int32_t i = std::max(1, AChangement - cNbUtilisateursPanne + 1); i <= AChangement; ++i)
    r[uint32_t(i % cNbUtilisateursPanne + 1)] = U8(NomPanne(i)) + "|" + std::to_string(i) + "|" + std::to_string(i);
  return r;
}

// Keyed by Ident, not by article number, so that a comparison does not depend on the numbers
// articles have in a reopened base.
std::map<uint32_t, std::string> ContenuPanne(TBaseXiUTI* ABase) {
  std::map<uint32_t, std::string> r;
  for (uint32_t n : ABase->Utilisateur()->GetNumeros()) {
    const TypeUtilisateur u = ABase->Utilisateur()->Get(n);
    r[u.Ident] = U8(u.Nom) + "|" + U8(u.Prenom) + "|" +
                 std::to_string(int32_t(u.DateGenerationMotDePasseTelechargementCertificat));
  }
  return r;
}

// Writes the change number into two fields of the same article, so an article only half updated
// shows up as a mismatch. The date field also serves as the counter read back when work resumes.
void ChangerUtilisateur(TBaseXiUTI* ABase, int32_t AChangement) {
  const uint32_t n = ABase->Utilisateur()->NumeroParIdent(uint32_t(AChangement % cNbUtilisateursPanne + 1));
  TypeUtilisateur u = ABase->Utilisateur()->Get(n);
  u.Prenom = IntToStr(AChangement);
  u.DateGenerationMotDePasseTelechargementCertificat = AChangement;
  ABase->Utilisateur()->ModifierArticle(n, u);
}

// Calls the net base directly because TBaseProfilsOuverte::Lire drops the result, and a read error
// must become an exception here. Nothing is saved, so the file stays as it was found.
std::map<uint32_t, std::string> RelireProfils(const String& ANom) {
  TBaseProfilsOuverte b;
  TRef<IResultat> r = b.Net->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  if (r && r->EstErreur()) throw EResultat(r.Get());
  return ContenuPanne(b.Base());
}

} // namespace

TEST(PanneFichierProfils, ControleurTueEnPleineValidationDUtilisateurs) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/utilisateurs.profils";
  {
    TProfilsSurDisque b(nom, true);
    b.Valider([&] {
      for (int32_t k = 0; k < cNbUtilisateursPanne; ++k) NouvelUtilisateurUTI(b.Ouverte.Base(), NomPanne(k), u"x" + IntToStr(k));
    });
  }
  ASSERT_EQ(RelireProfils(nom), ContenuPanneApres(0));
  // A failed read is reported and gives an empty map. Expected contents hold eight entries, so the
  // empty map can never pass for a good one.
  auto relire = [&]() -> std::map<uint32_t, std::string> {
    try {
      return RelireProfils(nom);
    } catch (EResultat& e) {
      ADD_FAILURE() << U8(TexteCompletResultat(e.GetResultat().Get(), false, u"\n"));
    } catch (const Exception& e) {
      ADD_FAILURE() << U8(e.Message());
    }
    return {};
  };
  const int32_t dernier = QuorlinTest::TuerEnPleinTravail(
      200, 1313, 0,
      [&](const QuorlinTest::TypeAcquittement& AAcquitter) {
        TProfilsSurDisque b(nom, false);
        int32_t i = 0;
        // The highest stored number is the last change in the file, and work resumes just after
        // it. On the file as first created every counter is 0, so the first change is 1.
        for (uint32_t n : b.Ouverte.Base()->Utilisateur()->GetNumeros())
          i = std::max(i, int32_t(b.Ouverte.Base()->Utilisateur()->Get(n).DateGenerationMotDePasseTelechargementCertificat));
        for (;;) {
          ++i;
          b.Valider([&] { ChangerUtilisateur(b.Ouverte.Base(), i); });
          // Acknowledged only once Valider has returned. A kill between the two leaves on disk a
          // commit that nobody was told of.
          AAcquitter(i);
        }
      },
      [&](int32_t AAcquitte) {
        const std::map<uint32_t, std::string> contenu = relire();
        int32_t trouve = AAcquitte;
        // One change more than acknowledged is therefore accepted, but only one: with 41
        // acknowledged, the contents after 41 or after 42 pass, and anything else fails.
        if (contenu == ContenuPanneApres(AAcquitte + 1)) ++trouve;
        else if (contenu != ContenuPanneApres(AAcquitte)) {
          ADD_FAILURE() << "acknowledged " << AAcquitte << ", found "
                        << (contenu.empty() ? std::string("nothing") : contenu.begin()->second);
          return AAcquitte;
        }
        // A torn last record is dropped: the next commit takes its place.
        try {
          TProfilsSurDisque b(nom, false);
          b.Valider([&] { ChangerUtilisateur(b.Ouverte.Base(), trouve + 1); });
        } catch (const Exception& e) {
          ADD_FAILURE() << U8(e.Message());
        }
        EXPECT_EQ(relire(), ContenuPanneApres(trouve + 1));
        return trouve + 1;
      });
  EXPECT_GE(dernier, 300);
}
