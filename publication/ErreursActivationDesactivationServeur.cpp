/*
 * Carries errors about starting or stopping a server from the side that raises them to the side
 * that reacts. Serialiser and Deserialiser move the fields in one fixed order, each class calling
 * its parent first. The receiver then calls GererErreur, which shows or asks something, may relax
 * the context it was given and returns whether to send the request again. The registrations at the
 * end run during static initialisation, before any of these errors needs to be rebuilt by name.
 */
#include "publication/ErreursActivationDesactivationServeur.h"

#include "application/LienServiceSysteme.h"
#include "application/MessageSimple.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

namespace detail_erreurs_activation {

constexpr int32_t KDelaiMessageServiceMs = 10000;
constexpr uint8_t KGenreInformation = 3;
// Compared with the result of PoserQuestionOuiNon; any other answer counts as a refusal.
constexpr int32_t KReponseOui = 6;

} // namespace detail_erreurs_activation

// The order of writes is the wire format: a field added or moved here must change in Deserialiser
// at the same place, or each later read, including those of derived classes, takes the wrong
// value.
void EErreurActivationDesactivationServeur::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FTitre);
  AFormateur->EcrireBoolean(FRecuperable);
}

void EErreurActivationDesactivationServeur::Deserialiser(IFormatter* AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FTitre = AFormateur->LireString();
  // The default constructor leaves the flag false even in the recoverable classes, so an error
  // rebuilt from the stream gets its real state only from this read.
  FRecuperable = AFormateur->LireBoolean();
}

void EErreurActivationDesactivationServeur::AfficherMessageDErreur() const {
  namespace d = detail_erreurs_activation;
  // A service has nobody in front of it: the box must not wait for ever.
  if (TSingletonServiceNTQuorlin::EstLance())
    AfficherMessageSimpleAvecDelai(Message(), FTitre, d::KDelaiMessageServiceMs, d::KGenreInformation, 0, true, 0, 0);
  else
    AfficherMessageInformationDetaille(Message(), FTitre);
}

// A recoverable error is not displayed here: its class must override this method to show something
// or ask for a retry. The context and the page name stay as the caller passed them.
bool EErreurActivationServeur::GererErreur(TypeContexteActivation&, String&) const {
  if (!Recuperable()) AfficherMessageDErreur();
  return false;
}

// Same rule for a stop as for a start: only the unrecoverable error is shown, and no retry is
// requested.
bool EErreurDesactivationServeur::GererErreur(TypeContexteDesactivation&, String&) const {
  if (!Recuperable()) AfficherMessageDErreur();
  return false;
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Serialiser(IFormatter* AFormateur,
                                                               TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableActivationServeur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FNomBase);
  AFormateur->EcrireBoolean(FDisqueReseau);
}

void EErreurMiseEnServiceEmplacementBaseInaproprie::Deserialiser(IFormatter* AFormateur,
                                                                 TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableActivationServeur::Deserialiser(AFormateur, AFormat);
  FNomBase = AFormateur->LireString();
  FDisqueReseau = AFormateur->LireBoolean();
}

// Shows the message itself because the inherited version stays silent for a recoverable error. The
// context must be changed before returning true, otherwise the repeated request would still ask
// for the same check.
bool EErreurMiseEnServiceEmplacementBaseInaproprie::GererErreur(TypeContexteActivation& AContexte, String&) const {
  AfficherMessageDErreur();
  AContexte.VerifierEmplacementBase = false;
  return true;
}

// The parent shows the message and returns false, so nothing is sent again; the page name is set
// whatever that result. The two read-only location errors inherit this behaviour.
bool EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage::GererErreur(TypeContexteActivation& AContexte,
                                                                          String& AIDAffichage) const {
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = IDAffichageSauvegardeEtArchivage;
  return resultat;
}

bool EErreurMiseEnServiceParametresDelegationsIncorrects::GererErreur(TypeContexteActivation& AContexte,
                                                                     String& AIDAffichage) const {
  const bool resultat = EErreurNonRecuperableActivationServeur::GererErreur(AContexte, AIDAffichage);
  AIDAffichage = IDAffichageDeleguerAuthentification;
  return resultat;
}

// With 3 rich clients and 1 relay, the integers after the name are 3, 0, 0, 1, 0.
void EErreurArretMiseEnServiceClientsConnectes::Serialiser(IFormatter* AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableDesactivationServeur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FNomServeurDonnees);
  AFormateur->EcrireInt32(FDecompteSessions.NbClientsLourd);
  AFormateur->EcrireInt32(FDecompteSessions.NbServeursHttp);
  AFormateur->EcrireInt32(FDecompteSessions.NbServicesWeb);
  AFormateur->EcrireInt32(FDecompteSessions.NbRelais);
  AFormateur->EcrireInt32(FDecompteSessions.NbServeurs);
}

void EErreurArretMiseEnServiceClientsConnectes::Deserialiser(IFormatter* AFormateur,
                                                             TypeClasseFormatSerialisation AFormat) {
  EErreurRecuperableDesactivationServeur::Deserialiser(AFormateur, AFormat);
  FNomServeurDonnees = AFormateur->LireString();
  // Resets the whole structure first, so a count that is not transmitted cannot keep an old value
  // when the object is reused.
  FDecompteSessions = TypeDecompteSessions{};
  FDecompteSessions.NbClientsLourd = AFormateur->LireInt32();
  FDecompteSessions.NbServeursHttp = AFormateur->LireInt32();
  FDecompteSessions.NbServicesWeb = AFormateur->LireInt32();
  FDecompteSessions.NbRelais = AFormateur->LireInt32();
  FDecompteSessions.NbServeurs = AFormateur->LireInt32();
}

// Only a yes clears VerifierClients and returns true. Otherwise the context is untouched and the
// stop is not sent again.
bool EErreurArretMiseEnServiceClientsConnectes::GererErreur(TypeContexteDesactivation& AContexte, String&) const {
  const bool oui = PoserQuestionOuiNon(Message(), Titre()) == detail_erreurs_activation::KReponseOui;
  if (oui) AContexte.VerifierClients = false;
  return oui;
}

namespace detail_erreurs_activation {

// A receiving program rebuilds each of them by its class name.
const bool GErreursDeclarees = [] {
  using E = EExceptionSerialisable;
  // The lambda exists for its side effect; the constant just holds its result. A new error class
  // that must cross needs its own line here, since its parent's registration carries the parent's
  // name.
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceServeurDeconnecteDuRoduruziva>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceEmplacementBaseInaproprie>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceEmplacementArchivageEnLectureSeule>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceBaseNonChargee>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceFichierInaccessible>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceBaseNonSauvee>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceFichiersBaseInvalides>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceFormatFichierInconnu>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceArchiveOuverte>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceMdPAdminNonValide>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceServiceNTPresent>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceServeurDonneesSansNomPublie>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceParametresSecuriteIncorrects>();
  E::DeclarerMetaInfoClasse<EErreurMiseEnServiceParametresDelegationsIncorrects>();
  E::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientEnModeExclusif>();
  E::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectes>();
  return true;
}();

} // namespace detail_erreurs_activation

} // namespace Quorlin
