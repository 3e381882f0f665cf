/*
 * Writes journal lines into files named from the UTC date and keeps their folder within its
 * bounds. A line goes from Tracer, which drops it while the journal is off, through the subclass's
 * FormaterLigne to EcrireLigneUtf8, which chooses the file, opens it and appends. The JSON class
 * has a shorter way in, TracerObjet and TracerMembres, which builds the line without parsing any
 * text. The period policy names the files and purges them, reading the list back through the
 * journal's own GetFichiers. A failure while writing costs the line and does not reach the caller.
 */
#include "operations/journals/Journal.h"

#include "platform/rtl/Chaine.h"

#include <algorithm>
#include <unistd.h>

namespace Quorlin {

// Widened to 64 bits before the product, so a large cap cannot overflow: 2048 gives 2097152 bytes.
// Zero or a negative value becomes 0, no cap of its own.
TGestionPeriodiciteJournal::TGestionPeriodiciteJournal(int32_t ATailleMaxKo)
    : FTailleMax(ATailleMaxKo > 0 ? int64_t(ATailleMaxKo) * 1024 : 0) {}

std::vector<String> TGestionPeriodiciteJournal::GetFichiersJour(IJournal*, int32_t) { return {}; }

// Runs in the middle of EcrireLigneUtf8, so its errors stop here: one that got out would cost the
// line being written.
void TGestionPeriodiciteJournal::Purger(IGestionDossierJournal* AJournal) {
  if (!AJournal) return;
  const int64_t limite = TailleMaxDossierJournalOctets(FTailleMax);
  const uint32_t nombre = BornesDossiersJournaux().NbMaxFichiers;
  if (limite == 0 && nombre == 0) return;
  try {
    std::vector<TFichierPurgeJournal> fichiers;
    for (const auto& f : AJournal->GetFichiers()) fichiers.push_back({f.NomComplet, f.Date, f.Taille});
    PurgerFichiersJournal(std::move(fichiers), NbMaxAvantNouveauFichier(nombre), limite);
  } catch (...) {
  }
}

int64_t TGestionPeriodiciteJournal::TailleMaxDossier() const { return TailleMaxDossierJournalOctets(FTailleMax); }

// The zero padding makes names sort as text in date order: prefix "web", 7 March 2024 and ".log"
// give "web2024-03-07.log".
String TGestionPeriodiciteJournalQuotidien::GetNomFichier(const TSystemTime& D, const String& APrefixe,
                                                          const String& ASuffixe) {
  return Format(u"%s%.4d-%.2d-%.2d%s",
                {APrefixe, int32_t(D.wYear), int32_t(D.wMonth), int32_t(D.wDay), ASuffixe});
}

// ---------------------------------------------------------------------------

TJournal::TJournal(const String& ADossier, const String& APrefixe, const String& ASuffixe, bool AActif,
                   bool AHorodatage, bool ATracerActivation, const String& AEntete, const String& AInfosActivation,
                   IGestionPeriodiciteJournal* APeriodicite, const String& ANomFournisseur, THorlogeJournal AHorloge)
    : TImplemente(true),
      FHorodatage(AHorodatage),
      FInfosActivation(AInfosActivation),
      FDossier(ADossier),
      FPrefixe(APrefixe),
      FSuffixe(ASuffixe),
      FPeriodicite(APeriodicite),
      FNomFournisseur(ANomFournisseur),
      FActifDemande(AActif),
      FTracerActivation(ATracerActivation),
      FEntete(AEntete),
      FHorloge(std::move(AHorloge)) {}

TJournal::~TJournal() = default;

// The requested state is applied here and not in the constructor, because the activation line
// needs FormaterLigne and MessageActivation, which are pure virtual until the subclass is built.
// FActif is still false at this point, so a journal asked to start off writes nothing.
void TJournal::AfterConstruction() {
  TImplemente::AfterConstruction();
  SetActif(FActifDemande);
}

void TJournal::SetActif(bool AActif) {
  if (AActif == FActif) return;
  // The "off" line goes out while still active, the "on" line once active.
  if (FTracerActivation) Tracer(MessageActivation(AActif));
  FActif = AActif;
  // Tracer's own test of FActif lets just one of the two calls through: this one when switching
  // on, the one above when switching off.
  if (FTracerActivation) Tracer(MessageActivation(AActif));
}

void TJournal::Tracer(const String& AMessage) {
  if (FActif) EcrireLigne(FormaterLigne(AMessage));
}

void TJournal::FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) {
  if (!FActif) return;
  try {
    Tracer(Format(AFormat, AArgs));
  } catch (...) {
  }
}

String TJournal::GetNomFichier(const TSystemTime& ADateUtc) {
  // Without a policy the journal has a single file, prefix + suffix, whatever the date.
  const String nom = FPeriodicite ? FPeriodicite->GetNomFichier(ADateUtc, FPrefixe, FSuffixe) : FPrefixe + FSuffixe;
  return FDossier + u"/" + nom;
}

void TJournal::EcrireLigne(const String& ATexte) {
  try {
    EcrireLigneUtf8(ChaineVersUtf8(ATexte));
  } catch (...) {
    // the line is lost
  }
}

void TJournal::EcrireLigneUtf8(const std::string& ATexte) {
  try {
    if (!FCacheFormateur)
      FCacheFormateur = std::make_unique<TCacheFormateurFichierTexte>(FEntete.empty() ? String() : FEntete + u"\r\n");
    const String n = GetNomFichier(THorlogeJournal::Utc(FHorloge.MaintenantUtc()));
    // The names differ on the first line, when the period changes, and after a failure or a
    // deletion cleared FFichierCourant. The folder is created and purged only then, not at every
    // line.
    if (!MemeCheminJournal(n, FFichierCourant)) {
      CreerDossierJournal(FDossier);
      if (FPeriodicite) FPeriodicite->Purger(this);
    }
    FFichierCourant = n;
    FCacheFormateur->Ouvrir(n);
    // A file past its share of the folder goes aside; the next line starts
    // a new one.
    const auto* periodicite = dynamic_cast<const TGestionPeriodiciteJournal*>(FPeriodicite.Get());
    // The cap is known only to TGestionPeriodiciteJournal; with another policy, or none, the
    // pointer is null and the file is not set aside. The 2 counts the CRLF added to the line.
    if (periodicite &&
        MettreDeCoteAvantEcriture(FCacheFormateur->Taille(), ATexte.size() + 2, periodicite->TailleMaxDossier())) {
      // Closed first because Ouvrir does nothing for the name it already holds: without this,
      // lines would go on into the file set aside. If the move fails, the same file is reopened
      // and continued.
      FCacheFormateur->Fermer();
      if (MettreDeCoteFichierJournal(n)) FPeriodicite->Purger(this);
      FCacheFormateur->Ouvrir(n);
    }
    FCacheFormateur->EcrireLigneUtf8(ATexte);
    FEtatEcriture.Reussite();
  } catch (const Exception& e) {
    // the line is lost; the next one tries the file, and its folder, again
    FFichierCourant.clear();
    FEtatEcriture.Echec(FDossier, e.Message());
  } catch (...) {
    FFichierCourant.clear();
  }
}

std::vector<TypeInfosFichierDossierJournal> TJournal::GetFichiers() {
  std::vector<TypeInfosFichierDossierJournal> liste;
  for (auto& f : ListerFichiersJournal(FDossier, FPrefixe, FSuffixe, bool(FPeriodicite))) {
    TypeInfosFichierDossierJournal infos{f.Nom, FDossier + u"/" + f.Nom, f.Date, f.Taille};
    // Keeps the list ascending by date as it is built; a file with the same date as one already
    // there goes in front of it.
    auto pos = std::lower_bound(liste.begin(), liste.end(), infos,
                                [](const auto& A, const auto& B) { return A.Date < B.Date; });
    liste.insert(pos, std::move(infos));
  }
  return liste;
}

void TJournal::SupprimerFichier(const String& ANom) {
  try {
    const String chemin = FDossier + u"/" + ANom + FSuffixe;
    // The writer is dropped before the unlink: a descriptor left open would keep taking lines into
    // a file that no longer has a name. The next line then creates the folder and the file again.
    if (FCacheFormateur && AnsiLowerCase(FCacheFormateur->NomFichier()) == AnsiLowerCase(chemin)) {
      FCacheFormateur.reset();
      FFichierCourant.clear();
    }
    ::unlink(ChaineVersUtf8(chemin).c_str());
  } catch (...) {
  }
}

std::vector<String> TJournal::GetFichiersJour(int32_t ADeltaJour) {
  std::vector<String> fichiers;
  if (FPeriodicite) fichiers = FPeriodicite->GetFichiersJour(this, ADeltaJour);
  if (!fichiers.empty()) return fichiers;
  const int64_t maintenant = FHorloge.MaintenantUtc();
  // The whole division cuts the instant down to midnight UTC: with ADeltaJour 1, any time on 7
  // March gives 6 March at 00:00.
  const int64_t jour = (maintenant / MsParJour - ADeltaJour) * MsParJour;
  // With those set aside from it.
  return FichiersPeriodeJournal(GetNomFichier(THorlogeJournal::Utc(jour)));
}

// ---------------------------------------------------------------------------

TJournalJSon::~TJournalJSon() { Desactiver(); }

String TJournalJSon::FormaterLigne(const String& AMessage) {
  // "{}" and shorter texts stay as they are.
  if (!FHorodatage || AMessage.size() <= 2) return AMessage;
  try {
    auto objet = nlohmann::ordered_json::parse(ChaineVersUtf8(AMessage));
    // An array, a plain value or an object already stamped is written as received.
    if (!objet.is_object() || objet.contains("TimeStamp")) return AMessage;
    const TSystemTime d = THorlogeJournal::Utc(Horloge().MaintenantUtc());
    nlohmann::ordered_json ligne;
    // Inserted first, and ordered_json keeps that order: {"a":1} becomes
    // {"TimeStamp":"...","a":1}.
    ligne["TimeStamp"] = ChaineVersUtf8(HorodatageIso8601(d, 0));
    for (const auto& [cle, valeur] : objet.items()) ligne[cle] = valeur;
    return Utf8VersChaine(TexteJSONCompactJournal(ligne));
  } catch (...) {
    return AMessage;  // not JSON: written as it came
  }
}

void TJournalJSon::TracerObjet(const nlohmann::ordered_json& AObjet) {
  if (!GetActif()) return;
  try {
    const std::string texte = TexteJSONCompactJournal(AObjet);
    // As FormaterLigne: the stamp goes first in an object that has none,
    // which is the line of its members' text.
    if (AObjet.is_object() && !AObjet.empty() && !AObjet.contains("TimeStamp")) {
      // Takes the braces off, since TracerMembres puts them back: {"a":1} has 7 characters, and
      // the 5 from index 1 are "a":1. An empty object does not come here and goes out as {}.
      TracerMembres(std::string_view(texte).substr(1, texte.size() - 2));
      return;
    }
    EcrireLigneUtf8(texte);
  } catch (...) {
    // the line is lost, as any line that cannot be written
  }
}

void TJournalJSon::TracerMembres(std::string_view AMembres) {
  if (!GetActif()) return;
  try {
    std::string texte;
    // With no members the stamp is left out too, as its trailing comma would make the line invalid
    // JSON.
    if (FHorodatage && !AMembres.empty()) {
      const TSystemTime d = THorlogeJournal::Utc(Horloge().MaintenantUtc());
      // The stamp is plain ASCII: its JSON text needs no escape.
      const std::string horodatage = ChaineVersUtf8(HorodatageIso8601(d, 0));
      texte.reserve(16 + horodatage.size() + AMembres.size());
      texte += "{\"TimeStamp\":\"";
      texte += horodatage;
      texte += "\",";
    } else {
      texte.reserve(2 + AMembres.size());
      texte += '{';
    }
    texte += AMembres;
    texte += '}';
    EcrireLigneUtf8(texte);
  } catch (...) {
    // the line is lost, as any line that cannot be written
  }
}

String TJournalJSon::MessageActivation(bool AActif) {
  if (!AActif) return u"{\"Event\":\"DesactivationTrace\"}";
  // FInfosActivation is pasted in as raw JSON, so it is either empty or starts with a comma, as in
  // ,"Mode":"auto". Otherwise the text does not parse and FormaterLigne lets it through without a
  // stamp.
  return u"{\"Event\":\"ActivationTrace\"" + FInfosActivation + u"}";
}

} // namespace Quorlin
