/*
 * Holds the server's delegation settings in memory, keeps them in step with the stored section,
 * and builds the delegation objects that logins use. Lire fills FParametres and the common
 * settings at construction; the methods that change them then write everything back through
 * Persister. InstancierDelegations turns the active records into FDelegations, which the
 * GetDelegation methods search, so it has to run again for a change of activation, modes or spaces
 * to take effect there. TGestionDelegationDAuthentificationMaitre adds to the base behaviour the
 * notifications sent to the data-exchange programs.
 */
#include "login/delegation/GestionDelegationDAuthentification.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/EntitesSgml.h"
#include "login/delegation/ParametresDelegation.h"
#include "foundation/XMLUtils.h"
#include "operations/journals/I_CustomJournal.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace Quorlin {

namespace detail_gestion_delegation {

// Takes the indentation back on every way out.
class TIndentationJournalDelegation {
public:
  // The journal may be null and is not owned: it must outlive this object.
  explicit TIndentationJournalDelegation(ICustomJournal* AJournal) : FJournal(AJournal) {
    if (FJournal) FJournal->Indenter();
  }
  ~TIndentationJournalDelegation() {
    if (FJournal) FJournal->Desindenter();
  }
  // A copy would take the indentation back a second time.
  TIndentationJournalDelegation(const TIndentationJournalDelegation&) = delete;
  TIndentationJournalDelegation& operator=(const TIndentationJournalDelegation&) = delete;

private:
  ICustomJournal* FJournal;
};

void TracerDelegation(ICustomJournal* AJournal, const String& ATexte) {
  if (AJournal) AJournal->Tracer(ATexte);
}

// Rethrows the exception to find its type again, so AException must not be null. Anything outside
// the two known families gives "?".
String MessageException(std::exception_ptr AException) {
  try {
    std::rethrow_exception(AException);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    // The qualification is needed: the function being defined hides the namespace's function of
    // the same name, which takes a std::exception.
    return Quorlin::MessageException(e);
  } catch (...) {
    return String(u"?");
  }
}

// Drops the first and last characters, so that a 38-character text in braces becomes the 36
// characters used in a URN or an XML identifier.
String GuidSansAccolades(const TGUID& AGuid) {
  const String texte = AGuid.EnChaine();
  return texte.substr(1, texte.size() - 2);
}

} // namespace detail_gestion_delegation


TCommunDelegationDAuthentification::TCommunDelegationDAuthentification(
    IPersistanceParametresApplicatif* APersistance, ICustomJournal* AJournal, IGenreEspaceAdaptateur* AAdaptateurEspaces,
    IGestionSourcesIdentifiantsDelegation* ASourcesIdentifiants)
    : FPersistance(APersistance), FAdaptateurEspaces(AAdaptateurEspaces),
      FParametresCommuns(Nouveau<TParametresCommunDelegationAuthentification>()), FJournal(AJournal),
      FSourcesIdentifiants(ASourcesIdentifiants) {
  // Comes last because it uses the members set above. It may also write, and a failed write then
  // makes the construction fail. As this is a constructor, no override of a derived class can be
  // reached from it.
  Lire();
}

TCommunDelegationDAuthentification::~TCommunDelegationDAuthentification() = default;

// Loads the section, brings old or inconsistent content up to date in memory, and writes once at
// the end if anything changed. The flag ecrire gathers the reasons to write; no step below clears
// it.
void TCommunDelegationDAuthentification::Lire() {
  detail_gestion_delegation::TracerDelegation(FJournal.Get(), Res(RS_LecturePersistance));
  detail_gestion_delegation::TIndentationJournalDelegation indentation(FJournal.Get());
  TNoeudXml section;
  bool partage = false;
  int32_t version = 0;
  bool ecrire = false;
  if (FPersistance && FPersistance->AtteindreNoeud(NomSectionDelegationDAuthentification, section, partage, version)) {
    // A section found only in the machine's shared settings is copied into
    // the controller's own.
    ecrire = partage;
    PreparerLecture(version);
    if (version == 2 || version == 3) {
      // Version 2 is read with the same code as version 3, then rewritten at the current version.
      if (version < 3) ecrire = true;
      // The common settings come first: the URL templates and the certificate read here are
      // applied to each record below.
      FParametresCommuns->LireXML(section);
      const TypeUrlsPubliquesModeles modeles = FParametresCommuns->GetUrlPubliquesModeles();
      for (TNoeudXml element = section.PremierFils(); element; element = element.Suivant()) {
        // Text, comments and the elements of the common settings are passed over.
        if (element.Genre() != TypeNoeudXml::nxElement || element.Nom() != u"Parametres") continue;
        TRef<IParametresDelegationAuthentification> parametres;
        try {
          parametres = TFabriqueDelegationAuthentification::LireParametres(
              element, version, FAdaptateurEspaces.Get(), FParametresCommuns->GetCertificatTLS().Get(), ecrire);
        } catch (const Exception& e) {
          // A damaged element must not stop the start: it goes at the next
          // write.
          detail_gestion_delegation::TracerDelegation(FJournal.Get(), Format(Res(RS_ParametrageIgnore_S), {e.Message()}));
          ecrire = true;
          continue;
        }
        // Nil means no protocol, or one that nothing here can build. The record is left out of the
        // list and so out of the rewritten section.
        if (!parametres) {
          ecrire = true;
          continue;
        }
        const TypeDelegationAuthentification protocole = parametres->GetProtocole();
        detail_gestion_delegation::TracerDelegation(FJournal.Get(), Format(Res(RS_LectureParametrage_SSS),
                                                {parametres->GetNom(), GuidEnTexteRegistre(parametres->GetId()),
                                                 NomValeur(protocole)}));
        // The templates are indexed by the protocol's ordinal. A non-empty one wins over the URL
        // stored in the record; an empty one leaves that URL alone.
        const String& modele = modeles[static_cast<size_t>(protocole)];
        if (!modele.empty()) {
          TRef<IDecorationParametresAvecUrlDeService> url = Supports<IDecorationParametresAvecUrlDeService>(parametres);
          // The stored URL has its scheme and host in lower case: a template
          // differing only there is the same URL.
          if (url && url->GetUrlDeService() != UrlAvecSchemaEtHoteEnMinuscules(modele)) {
            detail_gestion_delegation::TracerDelegation(FJournal.Get(), Format(Res(RS_MiseAJourUrlDeService_SSSS),
                                                    {modele, parametres->GetNom(),
                                                     GuidEnTexteRegistre(parametres->GetId()), NomValeur(protocole)}));
            url->SetUrlDeService(modele);
            ecrire = true;
          }
        }
        // An entity identifier carried by a record moves to the common settings. If several
        // records carry one, the last read wins.
        if (TRef<IDecorationParametresAvecEntityId> entityId = Supports<IDecorationParametresAvecEntityId>(parametres)) {
          FParametresCommuns->SetEntityId(entityId->GetEntityId());
          ecrire = true;
        }
        FParametres.push_back(parametres);
      }
    }
  }
  // The generated identifier must be written at once: otherwise each start would present the
  // server to identity providers under a new name.
  if (FParametresCommuns->GetEntityId().empty()) {
    FParametresCommuns->SetEntityId(GenererEntityId());
    ecrire = true;
  }
  if (ecrire) Persister();
}

// Writes the whole state, not just the last change: common settings, then each record in list
// order, then the file. On failure the message is journalled and the exception goes on to the
// caller, whose change in memory remains.
void TCommunDelegationDAuthentification::Persister() {
  detail_gestion_delegation::TracerDelegation(FJournal.Get(), Res(RS_EcriturePersistance));
  detail_gestion_delegation::TIndentationJournalDelegation indentation(FJournal.Get());
  try {
    TNoeudXml section = FPersistance->AjouterNoeud(NomSectionDelegationDAuthentification,
                                                   VersionSectionDelegationDAuthentification, true);
    FParametresCommuns->EcrireXML(section);
    for (const TRef<IParametresDelegationAuthentification>& p : FParametres) {
      // A fresh element per record, under the name that Lire looks for.
      TNoeudXml element = TXMLUtils::AjouterNoeudFils(section, u"Parametres");
      p->EcrireXML(element, FEcritureComplete);
    }
    FPersistance->EcrireFichier();
  } catch (...) {
    detail_gestion_delegation::TracerDelegation(FJournal.Get(), detail_gestion_delegation::MessageException(std::current_exception()));
    throw;
  }
}

TRef<IParametresDelegationAuthentification> TCommunDelegationDAuthentification::InstancierParametres(
    TypeDelegationAuthentification ADelegation, const TGUID& AId, const String& ANom,
    const TGUID& AIdSourceIdentifiant) {
  TRef<IParametresDelegationAuthentification> p =
      TFabriqueDelegationAuthentification::InstancierParametres(ADelegation, AId, ANom, AIdSourceIdentifiant);
  // Declares the source with the values the new object reports, which need not be the arguments.
  // Without a source manager the object is still returned.
  if (p && FSourcesIdentifiants) FSourcesIdentifiants->DeclarerSource(p->GetNom(), p->GetIdSourceIdentifiant());
  return p;
}

TRef<ICertificat> TCommunDelegationDAuthentification::GetCertificatTLS() {
  return FParametresCommuns->GetCertificatTLS();
}

// Returns the record's certificate decoration, attaching an empty one first if it has none. The
// second query goes through the record, so what is returned is what later queries on that record
// find.
TRef<IDecorationParametresAvecCertificat> TCommunDelegationDAuthentification::DecorationCertificat(
    IParametresDelegationAuthentification* AParametres) {
  TRef<IDecorationParametresAvecCertificat> d = Supports<IDecorationParametresAvecCertificat>(AParametres);
  if (!d) {
    TRef<IInterface> nouvelle(static_cast<IDecorationParametresAvecCertificat*>(
        Nouveau<TDecorationParametresAvecCertificat>(nullptr)));
    AParametres->AjouterDecoration(IDecorationParametresAvecCertificat::IID, nouvelle.Get());
    d = Supports<IDecorationParametresAvecCertificat>(AParametres);
  }
  return d;
}

// Same scheme as DecorationCertificat: callers can set a URL without knowing whether the record
// already had one.
TRef<IDecorationParametresAvecUrlDeService> TCommunDelegationDAuthentification::DecorationUrl(
    IParametresDelegationAuthentification* AParametres) {
  TRef<IDecorationParametresAvecUrlDeService> d = Supports<IDecorationParametresAvecUrlDeService>(AParametres);
  if (!d) {
    TRef<IInterface> nouvelle(
        static_cast<IDecorationParametresAvecUrlDeService*>(Nouveau<TDecorationParametresAvecUrlDeService>()));
    AParametres->AjouterDecoration(IDecorationParametresAvecUrlDeService::IID, nouvelle.Get());
    d = Supports<IDecorationParametresAvecUrlDeService>(AParametres);
  }
  return d;
}

// Spreads the certificate to the common settings, to each record and to the delegations already
// built, so that these need not be rebuilt. The write comes before the notifications: if it fails,
// no subscriber is told.
void TCommunDelegationDAuthentification::SetCertificatTLS(ICertificat* ACertificat) {
  detail_gestion_delegation::TracerDelegation(FJournal.Get(), u"SetCertificat");
  FParametresCommuns->SetCertificatTLS(ACertificat);
  for (const TRef<IParametresDelegationAuthentification>& p : FParametres)
    if (TRef<IDecorationParametresAvecCertificat> d = DecorationCertificat(p.Get())) d->SetCertificat(ACertificat);
  for (const TypeDelegation& d : FDelegations)
    if (TRef<IDelegationAuthentificationAvecChiffrement> c =
            Supports<IDelegationAuthentificationAvecChiffrement>(d.Delegation))
      c->SetCertificat(ACertificat);
  Persister();
  // A copy is walked, because a subscriber may subscribe or unsubscribe while it is being called,
  // which would invalidate iterators on FAbonnes.
  const std::vector<TRef<INotifDelegationDAuthentification>> abonnes = FAbonnes;
  for (const TRef<INotifDelegationDAuthentification>& a : abonnes) a->SurModificationCertificat();
}

TBytes TCommunDelegationDAuthentification::GetEmpreinteCertificatTLS() {
  return EmpreinteSHA1Certificat(FParametresCommuns->GetCertificatTLS().Get());
}

String TCommunDelegationDAuthentification::GetUrlPubliqueModele(TypeDelegationAuthentification AProtocole) {
  const size_t p = static_cast<size_t>(AProtocole);
  const TypeUrlsPubliquesModeles modeles = FParametresCommuns->GetUrlPubliquesModeles();
  // A protocol beyond the table gives an empty text, the same answer as for one without a
  // template.
  return p < modeles.size() ? modeles[p] : String();
}

void TCommunDelegationDAuthentification::SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole,
                                                              const String& AUrl) {
  detail_gestion_delegation::TracerDelegation(FJournal.Get(), Format(u"SetUrlPubliqueModele %s : %s", {NomValeur(AProtocole), AUrl}));
  TypeUrlsPubliquesModeles modeles = FParametresCommuns->GetUrlPubliquesModeles();
  const size_t p = static_cast<size_t>(AProtocole);
  // Checked before anything is modified: an unknown protocol changes neither memory nor file.
  if (p >= modeles.size()) return;
  modeles[p] = AUrl;
  FParametresCommuns->SetUrlPubliquesModeles(modeles);
  // The records follow the template at once, gaining the URL decoration if they lack it. An empty
  // AUrl is passed on to them as well.
  for (const TRef<IParametresDelegationAuthentification>& parametres : FParametres)
    if (parametres->GetProtocole() == AProtocole) DecorationUrl(parametres.Get())->SetUrlDeService(AUrl);
  Persister();
}

TypeModesDeLogin TCommunDelegationDAuthentification::GetModesDeLoginSupportes(
    TypeDelegationAuthentification ADelegation) {
  return TFabriqueDelegationAuthentification::GetModesDeLoginSupportes(ADelegation);
}

TypeOrdinauxEspaces TCommunDelegationDAuthentification::GetEspacesSupportes(TypeDelegationAuthentification ADelegation) {
  return TFabriqueDelegationAuthentification::GetEspacesSupportes(ADelegation);
}

String TCommunDelegationDAuthentification::GetEntityId() { return FParametresCommuns->GetEntityId(); }

bool TCommunDelegationDAuthentification::GetGereEntityIdForce() { return FParametresCommuns->GetGereEntityIdForce(); }

void TCommunDelegationDAuthentification::SetGereEntityIdForce(bool AValeur) {
  FParametresCommuns->SetGereEntityIdForce(AValeur);
  Persister();
}

// Subscribers are compared as objects, and a second subscription is refused with false. Calls
// follow list order, so AEnTete places the newcomer ahead of those already present.
bool TCommunDelegationDAuthentification::Abonner(INotifDelegationDAuthentification* AAbonne, bool AEnTete) {
  for (const TRef<INotifDelegationDAuthentification>& a : FAbonnes)
    if (MemeObjet(a.Get(), AAbonne)) return false;
  if (AEnTete) FAbonnes.insert(FAbonnes.begin(), TRef<INotifDelegationDAuthentification>(AAbonne));
  else FAbonnes.emplace_back(AAbonne);
  return true;
}

bool TCommunDelegationDAuthentification::Desabonner(INotifDelegationDAuthentification* AAbonne) {
  for (auto it = FAbonnes.begin(); it != FAbonnes.end(); ++it) {
    if (MemeObjet(it->Get(), AAbonne)) {
      // Stopping at the first match is enough, since Abonner lets no duplicate in. The iterator
      // must not be used after the erasure.
      FAbonnes.erase(it);
      return true;
    }
  }
  return false;
}

// The first record that recognises AParametres wins; each stored record applies its own
// comparison.
TRef<IParametresDelegationAuthentification> TCommunDelegationDAuthentification::TrouverParametresCorrespondants(
    IParametresDelegationAuthentification* AParametres) {
  for (const TRef<IParametresDelegationAuthentification>& p : FParametres)
    if (p->EstDeMemeProtocole(AParametres)) return p;
  return nullptr;
}

// Builds a record equipped with the URL and the current certificate, but neither stores nor writes
// it: that takes SetParametresDelegation or AjouterParametres. Nil when the protocol cannot be
// built.
TRef<IParametresDelegationAuthentification> TCommunDelegationDAuthentification::CreerParametres(
    TypeDelegationAuthentification ADelegation, const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant,
    const String& AUrlDeService) {
  TRef<IParametresDelegationAuthentification> p = InstancierParametres(ADelegation, AId, ANom, AIdSourceIdentifiant);
  if (!p) return nullptr;
  if (!AUrlDeService.empty()) DecorationUrl(p.Get())->SetUrlDeService(AUrlDeService);
  // Without a certificate no decoration is created here; SetCertificatTLS adds it to stored
  // records later.
  if (TRef<ICertificat> certificat = FParametresCommuns->GetCertificatTLS())
    DecorationCertificat(p.Get())->SetCertificat(certificat.Get());
  return p;
}

TRef<IParametresDelegationAuthentification> TCommunDelegationDAuthentification::GetParametresActifs(
    TypeDelegationAuthentification AProtocole) {
  // If several records of the protocol are active, the first in list order is returned.
  for (const TRef<IParametresDelegationAuthentification>& p : FParametres)
    if (p->GetProtocole() == AProtocole && p->GetActif()) return p;
  return nullptr;
}

TTableauParametresDelegation TCommunDelegationDAuthentification::GetParametresParProtocole(
    TypeDelegationAuthentification AProtocole) {
  // The array is the caller's own, but the records in it are the stored ones: changing one changes
  // the settings held here.
  TTableauParametresDelegation r;
  for (const TRef<IParametresDelegationAuthentification>& p : FParametres)
    if (p->GetProtocole() == AProtocole) r.push_back(p);
  return r;
}

TRef<IParametresDelegationAuthentification> TCommunDelegationDAuthentification::GetParametresParId(
    TypeDelegationAuthentification AProtocole, const TGUID& AId) {
  // Protocol and identifier must both match, the same key SetParametresDelegation and
  // SupprimerParametres use.
  for (const TRef<IParametresDelegationAuthentification>& p : FParametres)
    if (p->GetProtocole() == AProtocole && p->GetId() == AId) return p;
  return nullptr;
}

TRef<IDelegationAuthentification> TCommunDelegationDAuthentification::GetDelegation(
    TypeDelegationClient ATypeClient, TypeDelegationAuthentification AProtocole) {
  // Gives the first delegation built for this client kind and protocol; GetDelegationParametres is
  // the choice when one protocol has several records.
  for (const TypeDelegation& d : FDelegations)
    if (d.TypeClient == ATypeClient && d.Protocole == AProtocole) return d.Delegation;
  return nullptr;
}

TRef<IDelegationAuthentification> TCommunDelegationDAuthentification::GetDelegationParametres(
    TypeDelegationClient ATypeClient, TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres) {
  for (const TypeDelegation& d : FDelegations)
    if (d.TypeClient == ATypeClient && d.Protocole == AProtocole && d.IdParametres == AIdParametres)
      return d.Delegation;
  return nullptr;
}

TRef<IDelegationAuthentification> TCommunDelegationDAuthentification::GetDelegationParId(
    TypeDelegationClient ATypeClient, const TGUID& AIdParametres) {
  // The protocol is not compared, as the identifier designates the record by itself.
  // InstancierDelegation relies on the same pair to replace an entry.
  for (const TypeDelegation& d : FDelegations)
    if (d.TypeClient == ATypeClient && d.IdParametres == AIdParametres) return d.Delegation;
  return nullptr;
}

// The first active record covering the space decides. If records A and B both cover space 2, A is
// chosen, and the result is nil when A has no delegation built, without trying B.
TRef<IDelegationAuthentification> TCommunDelegationDAuthentification::GetDelegationPourEspace(uint8_t AEspace) {
  for (const TRef<IParametresDelegationAuthentification>& p : FParametres) {
    if (!p->GetActif() || !p->GetEspaces().Bit(AEspace)) continue;
    // Spaces concern the dcLeger kind, as in the selection made by InstancierDelegations.
    return GetDelegationParId(TypeDelegationClient::dcLeger, p->GetId());
  }
  return nullptr;
}

// Builds one delegation and files it under its client kind and identifier. With ASansEnregistrer
// it is only a trial: the object is dropped, but an exception from the build still reaches the
// caller. An unregistered protocol changes nothing and raises nothing.
void TCommunDelegationDAuthentification::InstancierDelegation(TypeDelegationClient ATypeClient,
                                                              IParametresDelegationAuthentification* AParametres,
                                                              bool ASansEnregistrer) {
  TRef<IDelegationAuthentification> delegation =
      TFabriqueDelegationAuthentification::InstancierDelegation(ATypeClient, AParametres, FParametresCommuns.Get());
  if (!delegation || ASansEnregistrer) return;
  const TGUID id = delegation->GetId();
  // Replacing in place keeps at most one entry per client kind and identifier, and keeps its rank
  // for the searches that return the first match.
  for (TypeDelegation& d : FDelegations) {
    if (d.TypeClient == ATypeClient && d.IdParametres == id) {
      d.Protocole = delegation->GetProtocole();
      d.Delegation = delegation;
      return;
    }
  }
  FDelegations.push_back({ATypeClient, delegation->GetProtocole(), id, delegation});
}

void TCommunDelegationDAuthentification::SupprimerDelegations(TypeDelegationClient ATypeClient) {
  // Drops the references held here; a delegation still held by a caller stays alive until that
  // caller releases it.
  std::erase_if(FDelegations, [&](const TypeDelegation& d) { return d.TypeClient == ATypeClient; });
}

TTableauDelegations TCommunDelegationDAuthentification::GetDelegations(TypeDelegationClient ATypeClient,
                                                                       const TypeProtocolesDelegation& AProtocoles) {
  TTableauDelegations r;
  // Results follow the order of FDelegations, hence the order in which the entries were first
  // built.
  for (const TypeDelegation& d : FDelegations)
    if (d.TypeClient == ATypeClient && AProtocoles.Contient(d.Protocole)) r.push_back(d.Delegation);
  return r;
}

// Tries ANom, then ANom with a growing number, until no record of the protocol has it. If "SSO"
// and "SSO 1" are taken, the result is "SSO 2": each attempt starts again from ANom, so the
// suffixes do not pile up. The same name under another protocol is no conflict.
String TCommunDelegationDAuthentification::NomUnique(TypeDelegationAuthentification AProtocole, const String& ANom) {
  String candidat = ANom;
  int32_t compteur = 0;
  auto porte = [&](const String& ANomCherche) {
    for (const TRef<IParametresDelegationAuthentification>& p : FParametres)
      if (p->GetProtocole() == AProtocole && p->GetNom() == ANomCherche) return true;
    return false;
  };
  while (porte(candidat)) candidat = Format(u"%s %d", {ANom, ++compteur});
  return candidat;
}

// Makes AId the single active record of its protocol: with A active, activating B sets A to false
// and B to true. When AActif is false, or when AId is unknown, the whole protocol ends up
// inactive.
void TCommunDelegationDAuthentification::ActiverParametres(TypeDelegationAuthentification AProtocole, const TGUID& AId,
                                                           bool AActif) {
  for (const TRef<IParametresDelegationAuthentification>& p : FParametres)
    if (p->GetProtocole() == AProtocole) p->SetActif(p->GetId() == AId && AActif);
  Persister();
}

// Gives the same modes and spaces to each record of a protocol, whether active or not. If a
// protocol appears twice in AAffectations, the later entry wins. A single write follows the whole
// batch.
void TCommunDelegationDAuthentification::AffecterEspacesModes(
    const std::vector<TypeAffectationsProtocole>& AAffectations) {
  for (const TypeAffectationsProtocole& a : AAffectations) {
    for (const TRef<IParametresDelegationAuthentification>& p : FParametres) {
      if (p->GetProtocole() != a.Protocole) continue;
      p->SetModes(a.ModesDeLogin);
      p->SetEspaces(a.Espaces);
    }
  }
  Persister();
}

// Adds a record under a name made unique, and returns its identifier. The caller's object is
// renamed in both cases; without ACopier that very object is stored, so later changes to it would
// show in the settings.
TGUID TCommunDelegationDAuthentification::AjouterParametres(IParametresDelegationAuthentification* AParametres,
                                                            bool ACopier) {
  const TypeDelegationAuthentification protocole = AParametres->GetProtocole();
  const String nom = NomUnique(protocole, AParametres->GetNom());
  AParametres->SetNom(nom);
  TRef<IParametresDelegationAuthentification> parametres(AParametres);
  if (ACopier) {
    TRef<IParametresDelegationAuthentification> copie =
        InstancierParametres(protocole, AParametres->GetId(), nom, AParametres->GetIdSourceIdentifiant());
    // Nothing is stored or written for a protocol this server cannot build.
    if (!copie) throw Exception(Res(RS_SansInstanciateurParametres_S), {NomValeur(protocole)});
    // The caller's values are applied first, then this server's URL template and certificate, so
    // that the local values have the last word.
    copie->AppliquerParametresCommuns(AParametres);
    const String modele = GetUrlPubliqueModele(protocole);
    if (!modele.empty()) DecorationUrl(copie.Get())->SetUrlDeService(modele);
    if (TRef<ICertificat> certificat = FParametresCommuns->GetCertificatTLS())
      DecorationCertificat(copie.Get())->SetCertificat(certificat.Get());
    parametres = copie;
  }
  SetParametresDelegation(parametres.Get());
  return parametres->GetId();
}

// Stores a record, replacing the one with the same protocol and identifier or else adding it at
// the end, then writes and notifies. A record without a protocol is ignored.
void TCommunDelegationDAuthentification::SetParametresDelegation(IParametresDelegationAuthentification* AParametres) {
  const TypeDelegationAuthentification protocole = AParametres->GetProtocole();
  detail_gestion_delegation::TracerDelegation(FJournal.Get(), Format(u"SetParametresDelegation (%0:s, %1:s, %2:s)",
                                          {NomValeur(protocole), GuidEnTexteRegistre(AParametres->GetId()),
                                           AParametres->GetNom()}));
  if (protocole == TypeDelegationAuthentification::daAucune) return;
  // A new name is bounded, whoever made the record; one already stored is
  // left as it is.
  const TRef<IParametresDelegationAuthentification> stockes = GetParametresParId(protocole, AParametres->GetId());
  // Done before the list is touched, so a refused name leaves memory and file as they were.
  if (!stockes || stockes->GetNom() != AParametres->GetNom()) VerifierNomDelegation(AParametres->GetNom());
  bool remplace = false;
  for (TRef<IParametresDelegationAuthentification>& p : FParametres) {
    if (p->GetProtocole() == protocole && p->GetId() == AParametres->GetId()) {
      // The new object takes the old one's rank, which matters to the searches that return the
      // first match.
      p = AParametres;
      remplace = true;
      break;
    }
  }
  // A newcomer takes the spaces and modes of the first record of its protocol, in place of its
  // own, which keeps the protocol's records alike as AffecterEspacesModes does. The first record
  // of a protocol keeps what it came with.
  if (!remplace) {
    for (const TRef<IParametresDelegationAuthentification>& p : FParametres) {
      if (p->GetProtocole() != protocole) continue;
      AParametres->SetEspaces(p->GetEspaces());
      AParametres->SetModes(p->GetModes());
      break;
    }
    FParametres.emplace_back(AParametres);
  }
  Persister();
  NotifierModificationParametres(AParametres);
}

void TCommunDelegationDAuthentification::NotifierModificationParametres(
    IParametresDelegationAuthentification* AParametres) {
  // Copied for the same reason as in SetCertificatTLS: the list may change during the calls.
  const std::vector<TRef<INotifDelegationDAuthentification>> abonnes = FAbonnes;
  for (const TRef<INotifDelegationDAuthentification>& a : abonnes) a->SurModificationParametres(AParametres);
}

// Removes the matching record and writes; when none matches, nothing is written.
void TCommunDelegationDAuthentification::SupprimerParametres(TypeDelegationAuthentification AProtocole,
                                                             const TGUID& AId) {
  detail_gestion_delegation::TracerDelegation(FJournal.Get(),
                   Format(u"Suppression parametres (%0:s, %1:s)", {NomValeur(AProtocole), GuidEnTexteRegistre(AId)}));
  for (auto it = FParametres.begin(); it != FParametres.end(); ++it) {
    if ((*it)->GetProtocole() != AProtocole || (*it)->GetId() != AId) continue;
    // This reference keeps the record alive through its finalisation and its removal from the
    // list.
    TRef<IParametresDelegationAuthentification> retire = *it;
    retire->Finaliser();
    FParametres.erase(it);
    Persister();
    // The loop must stop here, because the erasure has invalidated the iterator.
    return;
  }
}

// Produces the SAML metadata of this server. If AIdParametres designates a record with a forced
// entity identifier, the document bears that identifier and describes that record alone. In the
// other cases it bears the common identifier and gathers the records of each protocol able to
// contribute.
String TCommunDelegationDAuthentification::GenererMetadata(const TGUID& AIdParametres) {
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"EntityDescriptor");
  TNoeudXml racine = document.Racine();
  // An XML identifier may not start with a digit, which a GUID can do, hence the underscore.
  racine.AffecterAttribut(u"ID", u"_" + detail_gestion_delegation::GuidSansAccolades(TGUID::Nouveau()));
  String entityId = FParametresCommuns->GetEntityId();
  bool force = false;
  if (!AIdParametres.EstVide()) {
    for (const TRef<IParametresDelegationAuthentification>& p : FParametres) {
      if (p->GetId() != AIdParametres) continue;
      const String idForce = p->GetEntityIdForce();
      if (!idForce.empty()) {
        entityId = idForce;
        force = true;
      }
      break;
    }
  }
  racine.AffecterAttribut(u"entityID", entityId);
  racine.AffecterAttribut(u"xmlns", u"urn:oasis:names:tc:SAML:2.0:metadata");
  const TRef<ICertificat> certificat = FParametresCommuns->GetCertificatTLS();
  // Walking by protocol first makes the order independent of when records were added: a record of
  // protocol 3 stored before one of protocol 1 still comes after it.
  for (size_t protocole = 0; protocole < 5; ++protocole) {
    for (const TRef<IParametresDelegationAuthentification>& p : FParametres) {
      if (static_cast<size_t>(p->GetProtocole()) != protocole) continue;
      if (force && p->GetId() != AIdParametres) continue;
      // Records that do not offer IAlimentationMetadata add nothing to the document.
      if (TRef<IAlimentationMetadata> a = Supports<IAlimentationMetadata>(p)) a->AlimenterMetadata(racine, certificat.Get());
    }
  }
  return TXMLUtils::DocumentEnChaine(document, false);
}

// Works in two passes. The first tries each build while the earlier delegations stay in place; the
// second clears one client kind at a time and files the new ones. Returns the failure messages. A
// protocol without an instantiator gives no message, as InstancierDelegation then simply returns.
std::vector<String> TCommunDelegationDAuthentification::InstancierDelegations() {
  std::vector<String> echecs;
  const TypeDelegationClient genres[] = {TypeDelegationClient::dcLourd, TypeDelegationClient::dcLeger};
  // An active record is built as dcLourd if it has login modes and as dcLeger if it has spaces:
  // with both it is built twice, with neither not at all.
  auto selectionne = [](TypeDelegationClient AGenre, IParametresDelegationAuthentification* AParametres) {
    if (!AParametres->GetActif()) return false;
    return AGenre == TypeDelegationClient::dcLourd ? !AParametres->GetModes().EstVide()
                                                   : !AParametres->GetEspaces().EstVide();
  };
  // A delegation that cannot be built (no certificate yet, metadata not read
  // yet) is left out with its message; the others are built all the same.
  std::vector<std::pair<TypeDelegationClient, TGUID>> refusees;
  // Called inside a catch block: journals the current exception's message and keeps it for the caller.
  auto signalerEchec = [&](IParametresDelegationAuthentification* AParametres) {
    const String message = Format(Res(RS_InstanciationImpossible_SSS),
                                  {AParametres->GetNom(), GuidEnTexteRegistre(AParametres->GetId()),
                                   NomValeur(AParametres->GetProtocole()),
                                   detail_gestion_delegation::MessageException(std::current_exception())});
    detail_gestion_delegation::TracerDelegation(FJournal.Get(), message);
    echecs.push_back(message);
  };
  for (TypeDelegationClient genre : genres) {
    // The loop runs on a copy of the list, so a build that alters FParametres cannot disturb it.
    for (const TRef<IParametresDelegationAuthentification>& p : TTableauParametresDelegation(FParametres)) {
      if (!selectionne(genre, p.Get())) continue;
      try {
        InstancierDelegation(genre, p.Get(), true);
      } catch (...) {
        signalerEchec(p.Get());
        // Remembered with its client kind: a record refused as dcLourd may still be built as
        // dcLeger.
        refusees.emplace_back(genre, p->GetId());
      }
    }
  }
  for (TypeDelegationClient genre : genres) {
    // The earlier delegation of a refused record goes too, so after a failure that record has none
    // rather than an outdated one.
    SupprimerDelegations(genre);
    for (const TRef<IParametresDelegationAuthentification>& p : TTableauParametresDelegation(FParametres)) {
      if (!selectionne(genre, p.Get())) continue;
      // Skipping the refused ones avoids a second attempt and a duplicate message.
      if (std::find(refusees.begin(), refusees.end(), std::make_pair(genre, p->GetId())) != refusees.end()) continue;
      try {
        // A build that passed the trial can still fail here, so it is guarded and reported in the
        // same way.
        InstancierDelegation(genre, p.Get(), false);
      } catch (...) {
        signalerEchec(p.Get());
      }
    }
  }
  return echecs;
}

String TCommunDelegationDAuthentification::GenererEntityId() {
  // The "urn:uuid:" form takes the GUID without braces.
  return u"urn:uuid:" + detail_gestion_delegation::GuidSansAccolades(TGUID::Nouveau());
}

// ---------------------------------------------------------------------------

TGestionDelegationDAuthentificationMaitre::TGestionDelegationDAuthentificationMaitre(
    IPersistanceParametresApplicatif* APersistance, ICustomJournal* AJournal, IGenreEspaceAdaptateur* AAdaptateurEspaces,
    IGestionSourcesIdentifiantsDelegation* ASourcesIdentifiants, IDestinatairesParametrageDelegation* ADestinataires)
    : TCommunDelegationDAuthentification(APersistance, AJournal, AAdaptateurEspaces, ASourcesIdentifiants),
      FDestinataires(ADestinataires) {}

// The base class applies and writes the change first; if it raises, no program is told. Without
// FDestinataires, or with no program to reach, the change stays local.
void TGestionDelegationDAuthentificationMaitre::SetCertificatTLS(ICertificat* ACertificat) {
  TCommunDelegationDAuthentification::SetCertificatTLS(ACertificat);
  TRef<INotifCSParametrageDelegation> d = FDestinataires ? FDestinataires->Destinataires() : nullptr;
  if (!d) return;
  // Programs receive the SHA-1 fingerprint of the certificate, not the certificate itself.
  const TBytes empreinte = EmpreinteSHA1Certificat(ACertificat);
  detail_gestion_delegation::TracerDelegation(Journal(), Format(Res(RS_NotifCertificat_S), {OctetsVersHexa(empreinte, true)}));
  d->SurModificationCertificat(empreinte);
}

// Local storage comes before the notification, so programs hear of a record once the base class
// has dealt with it. Subscribers on this server have been called by then.
void TGestionDelegationDAuthentificationMaitre::SetParametresDelegation(
    IParametresDelegationAuthentification* AParametres) {
  TCommunDelegationDAuthentification::SetParametresDelegation(AParametres);
  TRef<INotifCSParametrageDelegation> d = FDestinataires ? FDestinataires->Destinataires() : nullptr;
  if (!d) return;
  detail_gestion_delegation::TracerDelegation(Journal(), Format(Res(RS_NotifParametrage_SSS),
                                     {AParametres->GetNom(), GuidEnTexteRegistre(AParametres->GetId()),
                                      NomValeur(AParametres->GetProtocole())}));
  // The whole record is passed on, whereas a deletion sends only its protocol and identifier.
  d->SurModification(AParametres);
}

// Programs are told after the local removal and its write, whether or not a matching record was
// found here.
void TGestionDelegationDAuthentificationMaitre::SupprimerParametres(TypeDelegationAuthentification AProtocole,
                                                                    const TGUID& AId) {
  TCommunDelegationDAuthentification::SupprimerParametres(AProtocole, AId);
  TRef<INotifCSParametrageDelegation> d = FDestinataires ? FDestinataires->Destinataires() : nullptr;
  if (!d) return;
  detail_gestion_delegation::TracerDelegation(Journal(),
                   Format(Res(RS_NotifSuppression_SS), {GuidEnTexteRegistre(AId), NomValeur(AProtocole)}));
  d->SurSuppression(AProtocole, AId);
}

} // namespace Quorlin
