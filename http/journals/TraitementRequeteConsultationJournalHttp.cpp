#include "http/journals/TraitementRequeteConsultationJournalHttp.h"

#include "foundation/EncodageUrl.h"
#include "foundation/EntitesSgml.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/rtl/Flux.h"

#include <sys/stat.h>

namespace Quorlin {

namespace DetailConsultationJournalHttp {

void AjouterTexte(std::string& APage, const String& ATexte) { APage += U8(ATexte); }

String Html(StringView ATexte) { return TFiltreFailleXSS::HTMLEncode(ATexte); }

// A query value inside an unquoted attribute: form-encoded, then escaped.
String ValeurLien(StringView ATexte) { return Html(EncoderUrlFormulaire(ATexte)); }

bool FichierExiste(const String& AChemin) {
  struct stat etat {};
  return ::stat(U8(AChemin).c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

} // namespace DetailConsultationJournalHttp

using namespace DetailConsultationJournalHttp;

String NomAffichageFichierJournal(const String& ANomFichier) {
  const size_t barre = ANomFichier.find_last_of(u"/\\");
  String nom = barre == String::npos ? ANomFichier : ANomFichier.substr(barre + 1);
  const size_t point = nom.rfind(u'.');
  if (point != String::npos) nom.resize(point);
  return nom;
}

bool FichierJournalListe(IAdministrationJournal* AJournal, const String& ANomAffiche) {
  if (!AJournal || ANomAffiche.empty() || ANomAffiche != NomFichierAscii(ANomAffiche)) return false;
  for (const TypeInfosFichierJournal& f : AJournal->GetFichiers())
    if (NomAffichageFichierJournal(f.Nom) == ANomAffiche) return true;
  return false;
}

TTraitementRequeteConsultationJournalHttp::TTraitementRequeteConsultationJournalHttp() {
  SetBlocsIpAutorises(BlocsBoucleLocale());
}

TypeBlocsIp TTraitementRequeteConsultationJournalHttp::BlocsBoucleLocale() {
  return {ChaineVersBlocIp(u"127.0.0.0/8"), ChaineVersBlocIp(u"::1/128")};
}

void TTraitementRequeteConsultationJournalHttp::AjouterJournauxServeur(
    const String& AId, IListeJournauxHttp* AListe, ITraitementRequeteHttp* AConnexionEnCours,
    ITraitementRequeteHttp* ABlackList, ITraitementRequeteHttp* ATest, ITraitementRequeteHttp* ADiagnosticCAS) {
  TypeJournauxServeur r;
  r.Id = AId;
  r.ListeJournaux = AListe;
  r.TraitementConnexionEnCours = AConnexionEnCours;
  r.TraitementBlackListEnCours = ABlackList;
  r.TraitementTest = ATest;
  r.TraitementDiagnosticCAS = ADiagnosticCAS;
  FServeurs.push_back(std::move(r));
}

void TTraitementRequeteConsultationJournalHttp::Vider() {
  while (!FServeurs.empty()) {
    FServeurs.back().LibererTraitements();
    FServeurs.pop_back();
  }
}

TypeJournauxServeur* TTraitementRequeteConsultationJournalHttp::TrouverServeur(const String& AId) {
  if (AId.empty()) return nullptr;
  const String cle = AnsiLowerCase(AId);
  for (TypeJournauxServeur& r : FServeurs)
    if (AnsiLowerCase(r.Id) == cle) return &r;
  return nullptr;
}

TRef<IAdministrationJournal> TTraitementRequeteConsultationJournalHttp::JournalCourant() {
  if (FServeurCourant.empty() || FJournalCourant.empty()) return nullptr;
  TypeJournauxServeur* r = TrouverServeur(FServeurCourant);
  if (!r || !r->ListeJournaux) return nullptr;
  return r->ListeJournaux->GetJournal(FJournalCourant);
}

void TTraitementRequeteConsultationJournalHttp::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  if (FServeurs.empty()) {
    AEchange->Introuvable();
    return;
  }
  const String j = AEchange->GetParametre(u"j");
  TypeJournauxServeur* serveur = TrouverServeur(j);
  TRef<IListeJournauxHttp> liste = serveur ? serveur->ListeJournaux : nullptr;
  const String n = AEchange->GetParametre(u"n");
  TRef<IAdministrationJournal> journal = liste && !n.empty() ? liste->GetJournal(n) : nullptr;
  const String a = AEchange->GetParametre(u"a");
  const String d = AEchange->GetParametre(u"d");
  if (!a.empty() && journal && journal->EstAdministrable()) {
    if (a == u"activer" || a == u"desactiver") {
      journal->SetActif(a == u"activer");
      liste->SauvegarderEtat(n);
    } else if (a == u"effacer") {
      // Only a file the journal shows may go.
      if (!FichierJournalListe(journal.Get(), d)) {
        AEchange->Introuvable();
        return;
      }
      journal->SupprimerFichier(d);
    } else {
      AEchange->NonAcceptable();
      return;
    }
  }
  std::string page;
  if (n.empty() || (journal && !a.empty() && a != u"effacer")) {
    EcrirePageListe(AEchange, page);
  } else {
    FJournalCourant = n;
    FServeurCourant = j;
    if (!d.empty() && a != u"effacer") {
      ServirFichier(AEchange);
      AEchange->SetCharset(u"UTF-8");
      return;
    }
    if (!journal) {
      AEchange->Introuvable();
      return;
    }
    EcrirePageJournal(AEchange, journal.Get(), j, n, page);
  }
  AEchange->SetFluxReponse(std::make_unique<TBytesStream>(TBytes(page.begin(), page.end())));
  AEchange->SetTypeContenu(u"text/html");
  AEchange->SetCharset(u"UTF-8");
}

void TTraitementRequeteConsultationJournalHttp::EcrirePageListe(TEchangeConnexionHttp* AEchange, std::string& APage) {
  FServeurCourant.clear();
  FJournalCourant.clear();
  const String chemin = Html(AEchange->GetUrlChemin());
  for (const TypeJournauxServeur& r : FServeurs) {
    const String id = ValeurLien(r.Id);
    if (FServeurs.size() > 1) AjouterTexte(APage, Format(u"<B>Serveur - %s : </B><BR>", {Html(r.Id)}));
    const TypeListeAdminJournalHttp journaux = r.ListeJournaux ? r.ListeJournaux->GetJournaux()
                                                               : TypeListeAdminJournalHttp();
    if (journaux.empty()) {
      AjouterTexte(APage, u"Aucun journaux trouvé");
    } else {
      AjouterTexte(APage, u"<B>Journaux disponibles : </B><BR><table style=\"border:none\">");
      for (const TRef<IAdministrationJournal>& journal : journaux) {
        const String nom = journal->GetNom();
        const String nomLien = ValeurLien(nom);
        const String nomPage = Html(nom);
        String ligne = Format(u"<td><a href=%0:s?j=%1:s&n=%2:s><B>%3:s</B></a></td>", {chemin, id, nomLien, nomPage});
        const bool actif = journal->GetActif();
        ligne += actif ? u"<td>" + Res(RS_JournalActive) + u"</td>"
                       : u"<td style=\"color:gray\">" + Res(RS_JournalDesactive) + u"</td>";
        if (journal->EstAdministrable()) {
          ligne += u"<td> ";
          ligne += Format(actif ? u"<a href=%0:s?j=%1:s&n=%2:s&a=desactiver>Désactiver</a>"
                                : u"<a href=%0:s?j=%1:s&n=%2:s&a=activer>Activer</a>",
                          {chemin, id, nomLien});
          ligne += u"<span style=\"font-size:0.7em\">";
          if (r.ListeJournaux->GetNomNoeudSauvegarde(nom).empty()) ligne += u" (non sauvegardé)";
          ligne += u"</span></td>";
        }
        AjouterTexte(APage, u"<tr>" + ligne + u"</tr>");
      }
      AjouterTexte(APage, u"</table><BR>");
    }
    if (r.TraitementConnexionEnCours || r.TraitementBlackListEnCours) {
      AjouterTexte(APage, u"<B>Pages disponibles : </B><BR>");
      auto lienPage = [&](const String& AUrl, const String& ATitre) {
        AjouterTexte(APage, Format(u"- <a href=\"%s\" target=\"_blank\"><b>%s</b></a><br>", {Html(AUrl), ATitre}));
      };
      if (r.TraitementConnexionEnCours) lienPage(u"ConnexionEnCours" + r.Id + u".html", u"Connexions en cours");
      if (r.TraitementBlackListEnCours) lienPage(u"BlacklistEnCours" + r.Id + u".html", u"Blacklist en cours");
      if (r.TraitementTest) lienPage(u"Test" + r.Id + u".html?detail=1", u"Informations");
      if (r.TraitementConnexionEnCours) {
        lienPage(u"Journaux/Stat.html?j=" + EncoderUrlFormulaire(r.Id), u"Statistiques navigateurs");
        lienPage(u"Journaux/Analyse.html?j=" + EncoderUrlFormulaire(r.Id), u"Analyse connexion");
      }
      if (r.TraitementDiagnosticCAS) lienPage(u"diagnosticCAS" + r.Id + u".xml", u"diagnostic CAS");
      AjouterTexte(APage, u"<BR>");
    }
  }
}

void TTraitementRequeteConsultationJournalHttp::EcrirePageJournal(TEchangeConnexionHttp* AEchange,
                                                                  IAdministrationJournal* AJournal, const String& AJ,
                                                                  const String& AN, std::string& APage) {
  const String chemin = Html(AEchange->GetUrlChemin());
  AjouterTexte(APage, u"<B>" + Html(AN) + u"</B><BR>");
  const bool administrable = AJournal->EstAdministrable();
  bool unListe = false;
  for (const TypeInfosFichierJournal& f : AJournal->GetFichiers()) {
    const String nom = NomAffichageFichierJournal(f.Nom);
    if (nom.empty() || nom != NomFichierAscii(nom)) continue;
    unListe = true;
    const String format =
        administrable ? u"- <a href=%0:s?j=%1:s&n=%2:s&d=%3:s>log du %5:s</a> (%4:d Ko) "
                        u"(<a href=%0:s?j=%1:s&n=%2:s&a=effacer&d=%3:s>effacer</a> ce log)<BR>"
                      : u"- <a href=%0:s?j=%1:s&n=%2:s&d=%3:s>log du %5:s</a> (%4:d Ko)<BR>";
    const String j = ValeurLien(AJ), n = ValeurLien(AN), d = ValeurLien(nom), affiche = Html(nom);
    AjouterTexte(APage, Format(format, {chemin, j, n, d, static_cast<int64_t>(f.Taille / 1024), affiche}));
  }
  if (!unListe) AjouterTexte(APage, u"Aucun fichier trouvé");
  AjouterTexte(APage, Format(u"<BR><a href=%0:s>Revenir aux journaux</a>", {chemin}));
}

std::unique_ptr<TStream> TTraitementRequeteConsultationJournalHttp::OuvrirFlux(TEchangeConnexionHttp* AEchange,
                                                                                TDateTime& ADate,
                                                                                String& ANomFichier) {
  ADate = 0;
  ANomFichier.clear();
  TRef<IAdministrationJournal> journal = JournalCourant();
  const String d = AEchange->GetParametre(u"d");
  // The path comes from the journal's own listing, never from the request.
  if (!FichierJournalListe(journal.Get(), d)) return nullptr;
  const String chemin = TUtilitaireConnexionHttp::AbsolutisePath(journal->GetCheminFichier(d));
  if (!FichierExiste(chemin)) return nullptr;
  return OuvrirFichier(chemin, ADate, ANomFichier);
}

String TTraitementRequeteConsultationJournalHttp::TypeMIMEPourExtension(const String&) {
  TRef<IAdministrationJournal> journal = JournalCourant();
  return journal ? journal->GetTypeContenu() : String();
}

} // namespace Quorlin
