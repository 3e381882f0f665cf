// The hunspell checker on Debian's French and American English dictionaries
// (hunspell-fr, hunspell-en-us), over a spelling folder of the test's own,
// the interface in French.
#include "ui/base/QLMSQuorlinSpellChecker.h"

#include "foundation/UtilitairesSysteme.h"
#include "tests/support/Support.h"
#include "ui/base/I_PersistanceEtatActivationCorrecteur.h"
#include "ui/base/tests/DossierOrthographeEssai.h"

#include <gtest/gtest.h>


namespace QLMSQuorlinSpellCheckerTest {

using namespace Quorlin;
namespace fs = std::filesystem;

// Keeps each state it is asked to save, in order, and answers a read with EtatLu, so a test can
// tell a read from a write.
class TPersistanceEssai : public TImplemente<TObjetInterfacable, IPersistanceEtatActivationCorrecteur> {
public:
  void EnregistrerEtat(bool AActif) override { Enregistrements.push_back(AActif); }
  bool LireEtat() override { return EtatLu; }
  std::vector<bool> Enregistrements;
  bool EtatLu = false;
};

class Correcteur : public ::testing::Test {
protected:
  // A fatal failure in SetUp keeps googletest from running the test body, so an absent dictionary
  // is reported once instead of through a series of misleading failures.
  void SetUp() override {
    ASSERT_TRUE(LangueHunspellDisponible(u"fr-FR") && LangueHunspellDisponible(u"en-US"))
        << "the packages hunspell-fr and hunspell-en-us are needed";
  }
  void CreerLangue(const std::string& ABalise, const char* AContenu = nullptr) { Dossier.CreerLangue(ABalise, AContenu); }
  std::string Fichier(const std::string& ABalise) { return Dossier.Fichier(ABalise); }
  // The checker scans the spelling folder when it is created. Language folders have to be made
  // before this call, or be picked up later by a Refresh.
  static TRef<IQuorlinSpellChecker> Creer() { return Nouveau<TMSQuorlinSpellChecker>(); }
  // Gives the checker's own list and not a copy: changes made through it reach the checker, and it
  // must not be used after the checker is gone.
  static TListeFileDicObj& Dicos(IQuorlinSpellChecker* ACorrecteur) {
    TListeFileDicObj* liste = nullptr;
    EXPECT_TRUE(ACorrecteur->TryGetDics(liste));
    return *liste;
  }
  // Writes each error as start+length:action:word followed by a space, so "3+2:3:le " is a
  // two-character word at position 3. Action 1 marks an unknown word and 3 a repeated one. No
  // error gives an empty string.
  static String Erreurs(IQuorlinSpellChecker* ACorrecteur, const String& ATexte) {
    TSpellingErrors erreurs;
    EXPECT_TRUE(ACorrecteur->Check(ATexte, erreurs));
    String r;
    for (const auto& e : erreurs)
      r += UIntToStr(e.Start) + u"+" + UIntToStr(e.Length) + u":" + IntToStr(e.CorrectiveAction) + u":" + e.Word + u" ";
    return r;
  }

  // googletest builds a new fixture for each test, so no test sees the language folders of
  // another.
  QuorlinTest::TDossierOrthographeEssai Dossier;
};

TEST_F(Correcteur, SansDossierLaPremiereLangueDeLInterfaceEstChargee) {
  const TRef<IQuorlinSpellChecker> c = Creer();
  EXPECT_TRUE(c->IsLoaded());
  EXPECT_TRUE(c->GetActive());
  EXPECT_EQ(c->GetLang(), u"fr-FR");
  EXPECT_EQ(c->GetLangUIName(), u"Français (France)");
  ASSERT_EQ(Dicos(c.Get()).size(), 1u);
  EXPECT_TRUE(Dicos(c.Get())[0]->Default);
  // With no folder on disk the language still has an entry, whose path stays empty until a first
  // word is added.
  EXPECT_TRUE(Dicos(c.Get())[0]->FilePath.empty());
}

TEST_F(Correcteur, ErreursEtMotsRepetes) {
  const TRef<IQuorlinSpellChecker> c = Creer();
  // Positions count a CR LF as one character; words keep their inner
  // apostrophes and hyphens; the repeated word is the second one, case
  // ignored, and only when nothing but blanks stands between.
  const struct {
    const char16_t* Texte;
    const char16_t* Attendu;
  } cas[] = {
      {u"Bonjour\r\nmonde erreurr", u"14+7:1:erreurr "},
      {u"le le chat", u"3+2:3:le "},
      {u"Le le chat", u"3+2:3:le "},
      {u"le, le chat", u""},
      {u"C'est aujourd’hui, peut-être.", u""},
      {u"Une Erreurr\n\ndans  le\tle texte", u"4+7:1:erreurr 22+2:3:le "},
      {u"écrit à jean@exemple.fr le 12 12 mai, voir https://exemple.fr/erreurr", u""},
      {u"", u""},
  };
  // In the first text, "Bonjour" takes 0 to 6, the line end 7, "monde" 8 to 12 and the space 13,
  // so the error starts at 14. Words come back in lower case. Addresses, links and repeated
  // numbers raise no error.
  for (const auto& k : cas) EXPECT_EQ(Erreurs(c.Get(), k.Texte), k.Attendu) << U8(k.Texte);
}

TEST_F(Correcteur, SuggestionsDuMotMalOrthographieSeulement) {
  const TRef<IQuorlinSpellChecker> c = Creer();
  // The list starts with an entry of its own to show that Suggest doesn't leave old content
  // behind: a correctly spelled word returns false and empties it.
  std::vector<String> s{u"reste"};
  EXPECT_TRUE(c->Suggest(u"erreurr", s));
  EXPECT_NE(std::find(s.begin(), s.end(), u"erreur"), s.end());
  EXPECT_FALSE(c->Suggest(u"erreur", s));
  EXPECT_TRUE(s.empty());
}

TEST_F(Correcteur, MotsIgnoresJusquARefresh2) {
  const TRef<IQuorlinSpellChecker> c = Creer();
  // Debian's French dictionary knows "abc" (l'abc du métier): an unknown
  // word stands in for it.
  c->IgnoreWords({u"erreurr", u"qzxw"});
  EXPECT_EQ(Erreurs(c.Get(), u"erreurr qzxw"), u"");
  // Refresh(2) forgets the ignored words, and both are reported again by the same checker.
  c->Refresh(2);
  EXPECT_EQ(Erreurs(c.Get(), u"erreurr qzxw"), u"0+7:1:erreurr 8+4:1:qzxw ");
  EXPECT_TRUE(c->IsLoaded());
}

TEST_F(Correcteur, DossiersDesLanguesEtEntete) {
  CreerLangue("de-DE");
  CreerLangue("fr-FR", "#LID 1036\r\nQuorlin\r\nVarnelle\r\n");
  CreerLangue("xx-YY");                // no language, no file: not listed
  CreerLangue("xx-ZZ", "mot\n");       // no language, a file: listed
  fs::create_directories(Dossier.Chemin() / "vide");
  const TRef<IQuorlinSpellChecker> c = Creer();
  const TListeFileDicObj& d = Dicos(c.Get());
  // Three of the five folders remain: a folder counts if its name is a language or if it holds a
  // word file. "xx-YY" and "vide" have neither.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]->DictLangName, u"fr-FR");
  EXPECT_TRUE(d[0]->Default);
  EXPECT_EQ(d[0]->UIName, u"Français (France)");
  EXPECT_EQ(d[0]->DicFileHeaderLangID, u"#LID 1036");
  // The header line is kept apart in DicFileHeaderLangID and does not appear among the words.
  EXPECT_EQ(d[0]->FileLines, (std::vector<String>{u"Quorlin", u"Varnelle"}));
  EXPECT_TRUE(d[0]->DicIsPresent());
  EXPECT_EQ(d[1]->DictLangName, u"de-DE");
  EXPECT_EQ(d[1]->UIName, u"Allemand (Allemagne)");
  EXPECT_FALSE(d[1]->Default);
  EXPECT_FALSE(d[1]->DicIsPresent());
  EXPECT_EQ(d[2]->DictLangName, u"xx-ZZ");
  EXPECT_FALSE(d[2]->IsALang());
  // The user's words are the checker's.
  EXPECT_EQ(c->GetLang(), u"fr-FR");
  EXPECT_EQ(Erreurs(c.Get(), u"Quorlin et Varnelle, Quorlinn"), u"21+8:1:quorlinn ");
}

TEST_F(Correcteur, NomsEnDoubleDistinguesParLeurBalise) {
  // Both tags name Hebrew and would show the same name, so the tag replaces the region in the
  // brackets.
  CreerLangue("he");
  CreerLangue("iw");
  CreerLangue("de-DE");
  const TRef<IQuorlinSpellChecker> c = Creer();
  std::vector<String> noms;
  for (const auto& d : Dicos(c.Get())) noms.push_back(d->UIName);
  // French has no folder here, so its default entry comes after the languages found on disk; with
  // a folder it comes first, as in the test above.
  EXPECT_EQ(noms, (std::vector<String>{u"Allemand (Allemagne)", u"Hébreu (he)", u"Hébreu (iw)", u"Français (France)"}));
  // A second scan finds nothing more to tell apart.
  c->Refresh(0);
  ASSERT_EQ(Dicos(c.Get()).size(), 4u);
  // The name is still "Hébreu (he)", without the tag being added a second time.
  EXPECT_EQ(Dicos(c.Get())[1]->UIName, u"Hébreu (he)");
}

TEST_F(Correcteur, ChoixDeLaLangue) {
  CreerLangue("fr-FR");
  CreerLangue("en-US");
  CreerLangue("de-DE");  // no hunspell dictionary for it here
  const TRef<IQuorlinSpellChecker> c = Creer();
  ASSERT_EQ(c->GetLang(), u"fr-FR");
  // Each refused choice leaves the current language as it was: "de-DE" is listed but has no
  // dictionary, "it-IT" has no folder, and "EN-US" differs by its case.
  c->SetLang(u"de-DE");
  EXPECT_EQ(c->GetLang(), u"fr-FR");
  c->SetLang(u"it-IT");
  EXPECT_EQ(c->GetLang(), u"fr-FR");
  c->SetLang(u"EN-US");  // tags compare exactly
  EXPECT_EQ(c->GetLang(), u"fr-FR");
  c->SetLang(u"en-US");
  EXPECT_EQ(c->GetLang(), u"en-US");
  EXPECT_EQ(c->GetLangUIName(), u"Anglais (États-Unis)");
  EXPECT_EQ(Erreurs(c.Get(), u"the color of maison"), u"13+6:1:maison ");
}

TEST_F(Correcteur, MotAjouteGardeDansLaListeDeLaLangue) {
  CreerLangue("fr-FR", "#LID 1036\nVarnelle\n");
  const TRef<IQuorlinSpellChecker> c = Creer();
  ASSERT_EQ(Erreurs(c.Get(), u"Roduruziva"), u"0+10:1:roduruziva ");
  c->AddWord(u"Roduruziva");
  c->AddWord(u"varnelle");  // already there, whatever its case
  EXPECT_EQ(Erreurs(c.Get(), u"Roduruziva"), u"");
  // The file is written back as UTF-8 with a byte order mark, although it had none. The header
  // stays first, the new word goes to the end, and "varnelle" adds no line.
  EXPECT_EQ(Fichier("fr-FR"), "\xEF\xBB\xBF#LID 1036\nVarnelle\nRoduruziva\n");
  EXPECT_EQ(Dicos(c.Get())[0]->FileLines, (std::vector<String>{u"Varnelle", u"Roduruziva"}));
}

TEST_F(Correcteur, PremierMotAjouteCreeLeDossierDeLaLangue) {
  const TRef<IQuorlinSpellChecker> c = Creer();
  c->AddWord(u"Roduruziva");
  EXPECT_EQ(Fichier("fr-FR"), "\xEF\xBB\xBFRoduruziva\n");
  EXPECT_EQ(Dicos(c.Get())[0]->FilePath, Dossier.CheminChaine() + u"/fr-FR/default.dic");
}

TEST_F(Correcteur, ListeModifieeParLEditeurSuivieParLeCorrecteur) {
  CreerLangue("fr-FR", "Varnelle\nRoduruziva\n");
  const TRef<IQuorlinSpellChecker> c = Creer();
  std::vector<String>& mots = Dicos(c.Get())[0]->FileLines;
  mots.push_back(u"Quorlin");
  EXPECT_EQ(Erreurs(c.Get(), u"Quorlin Varnelle Roduruziva"), u"");
  // Removes "Varnelle", the first line. The checker reports it at once, with no Refresh, and still
  // accepts the two others.
  mots.erase(mots.begin());
  EXPECT_EQ(Erreurs(c.Get(), u"Quorlin Varnelle Roduruziva"), u"8+8:1:varnelle ");
}

TEST_F(Correcteur, DossierDeLaLangueCouranteDisparu) {
  CreerLangue("fr-FR");
  CreerLangue("en-US");
  const TRef<IQuorlinSpellChecker> c = Creer();
  c->SetLang(u"en-US");
  ASSERT_EQ(c->GetLang(), u"en-US");
  fs::remove_all(Dossier.Chemin() / "en-US");
  c->Refresh(0);
  EXPECT_EQ(c->GetLang(), u"fr-FR");
  // The entry keeps its place in the list and is only marked as not found, while the checker falls
  // back to French.
  EXPECT_FALSE(Dicos(c.Get())[1]->RepertoireDicoIdentifie);
  // Found again, with the words its file holds now.
  CreerLangue("en-US", "Quorlin\n");
  // Refresh(1) finds the folder again and reads its file anew.
  c->Refresh(1);
  EXPECT_TRUE(Dicos(c.Get())[1]->RepertoireDicoIdentifie);
  EXPECT_EQ(Dicos(c.Get())[1]->FileLines, std::vector<String>{u"Quorlin"});
}

TEST_F(Correcteur, EtatActifEtSaPersistance) {
  const TRef<IQuorlinSpellChecker> c = Creer();
  c->SetActive(false);
  EXPECT_FALSE(c->GetActive());
  const TRef<TPersistanceEssai> p = Nouveau<TPersistanceEssai>();
  p->EtatLu = true;
  c->SetPersistance(p.Get());
  // Attaching the persistence reads the saved state and applies it over the current one. That
  // reading is not saved back: the next check finds a single record, the one from
  // SetActive(false).
  EXPECT_TRUE(c->GetActive());
  c->SetActive(false);
  EXPECT_EQ(p->Enregistrements, std::vector<bool>{false});
  c->SetPersistance(nullptr);
  c->SetActive(true);
  // Once detached, a change of state is no longer recorded.
  EXPECT_EQ(p->Enregistrements, std::vector<bool>{false});
}

TEST_F(Correcteur, SansDictionnaireHunspellLaSondeLeSignale) {
  // Fills the restrictions before they are copied, so that the copy restored later holds probed
  // values.
  DefinirRestrictionsApiWindows();
  const TypeRestrictionsApiWindows avant = RestrictionsApiWindows;
  QuorlinTest::TDossierTemporaire vide;
  DefinirDossiersHunspell({vide.CheminChaine()});
  SonderServiceOrthographe();
  // The results are kept in variables and the global settings put back before anything is checked,
  // so the other tests don't inherit the empty dictionary folder.
  const bool nonRecense = RestrictionsApiWindows.SpellCheckerFactoryNonRecense;
  const TRef<IQuorlinSpellChecker> c = Creer();
  const bool charge = c->IsLoaded();
  DefinirDossiersHunspell({});
  RestrictionsApiWindows = avant;
  EXPECT_TRUE(nonRecense);
  EXPECT_FALSE(charge);
  // Probing again after the reset must give the same answer as at the start.
  SonderServiceOrthographe();
  EXPECT_EQ(RestrictionsApiWindows.SpellCheckerFactoryNonRecense, avant.SpellCheckerFactoryNonRecense);
}

TEST(LectureDico, LignesEtEntete) {
  const struct {
    std::string Octets;
    const char16_t* Entete;
    std::vector<String> Lignes;
  } cas[] = {
      {"#LID 1036\r\nun\r\ndeux", u"#LID 1036", {u"un", u"deux"}},
      {"un\n\ndeux\n", u"", {u"un", u"", u"deux"}},
      {"un\rdeux\r\n\r\n", u"", {u"un", u"deux", u""}},
      {"\xEF\xBB\xBF" "\xC3\xA9t\xC3\xA9\n#LID 1036\n", u"", {u"été", u"#LID 1036"}},
      {std::string("\xFF\xFE#\0L\0I\0D\0\n\0m\0o\0t\0", 18), u"#LID", {u"mot"}},
      {"", u"", {}},
  };
  // CR, LF and CR LF each end one line, and an end at the very end of the data adds no empty line:
  // "un\rdeux\r\n\r\n" gives three lines, the last one empty. A "#LID" line is a header only in
  // first place. The UTF-16 case passes its length, 2 + 8 + 2 + 6 = 18 bytes, because the text
  // contains zero bytes.
  for (const auto& k : cas) {
    String entete;
    // The leftover entry must be gone afterwards, even when the data is empty.
    std::vector<String> lignes{u"reste"};
    LireLignesDico(k.Octets.data(), k.Octets.size(), entete, lignes);
    EXPECT_EQ(entete, k.Entete) << k.Octets;
    EXPECT_EQ(lignes, k.Lignes) << k.Octets;
  }
}

} // namespace QLMSQuorlinSpellCheckerTest
