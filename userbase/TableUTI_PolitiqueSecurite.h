// The security policy of each kind of authenticable individual: password
// length and composition, expiry, resets and the double-authentication modes
// offered; and the services that change policies, a user's double
// authentication and the securing of one's own account.
#pragma once

#include "serialisation/CallbackStatutOperation.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "sessions/securing/Type_InfosSecurisationCompte.h"
#include "userbase/Types_BaseUtilisateurs.h"

namespace Quorlin {

// One row of the policy table, and also its search key: NumeroPolitique builds a default record
// and fills in the kind alone. The defaults permit nothing: resets, SMS sending and the choice of
// strategy all start at false.
struct TypePolitiqueSecurite {
  uint32_t Ident = 0;
  // The lookup key, unique in the table through FIndexGenre. A record whose kind was not set
  // carries GIAU_Indefini.
  TypeGenreIndividuAuthentifiable GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Indefini;
  int32_t TailleMinMotDePasse = 0;
  TypeOptionsGenerationMotDePasse OptionsGenerationMotDePasse;
  // No method of IServicePolitiqueSecurite takes this date, so a caller cannot set it through that
  // interface. It starts at 0, the zero of TDateTime.
  TDateTime DateModificationComplexiteMotDePasse = 0;
  bool AutoriserReInitialisationMotDePasse = false;
  // Whole days, the same unit as ANombreJours in ModifierDureeMaximumMotDePasse.
  int32_t DureeMaximumMotDePasse = 0;  // days
  TypePolitiqueChangementMotDePassePerime PolitiqueChangementMotDePassePerime =
      TypePolitiqueChangementMotDePassePerime::PCMPP_Aucune;
  bool ActiverEnvoiCodePINParSMS = false;
  bool AutoriseChoixStrategieDoubleAuth = false;
  TypeModesGestionDoubleAuthentification ModesDoubleAuthentification;
  bool AutoriserReInitialisationCodePIN = false;
};
// Names the fields in their declaration order. A renamed field has to be changed here too, and for
// GenreIndividuAuthentifiable also in the text handed to CreerIndex.
QL_CHAMPS(TypePolitiqueSecurite, Ident, GenreIndividuAuthentifiable, TailleMinMotDePasse, OptionsGenerationMotDePasse,
          DateModificationComplexiteMotDePasse, AutoriserReInitialisationMotDePasse, DureeMaximumMotDePasse,
          PolitiqueChangementMotDePassePerime, ActiverEnvoiCodePINParSMS, AutoriseChoixStrategieDoubleAuth,
          ModesDoubleAuthentification, AutoriserReInitialisationCodePIN)

class TXiPolitiqueSecurite_Base : public TXiBaseUti<TypePolitiqueSecurite> {
  QL_CLASSE(TXiPolitiqueSecurite_Base, TXiBaseUti<TypePolitiqueSecurite>)
protected:
  // The true makes the index unique, so a kind has at most one policy and a single number is
  // enough as the result of a search.
  TIndexType<TypePolitiqueSecurite> FIndexGenre = CreerIndex({u"GenreIndividuAuthentifiable"}, true);
};

// Offers the same lookup in three forms: a number that may be 0, a copy of the record that raises
// when there is none, and a plain yes or no.
class TXiPolitiqueSecurite : public TXiPolitiqueSecurite_Base {
  QL_CLASSE(TXiPolitiqueSecurite, TXiPolitiqueSecurite_Base)
public:
  // 0 when the kind has no policy.
  uint32_t NumeroPolitique(TypeGenreIndividuAuthentifiable AGenre) const;
  // EExceptionArticleInexistant (number 0) when the kind has no policy.
  TypePolitiqueSecurite GetPolitique(TypeGenreIndividuAuthentifiable AGenre) const;
  // Lets a caller avoid the exception of GetPolitique. Calling both costs two index searches;
  // keeping the number from NumeroPolitique costs one.
  bool ExistePolitique(TypeGenreIndividuAuthentifiable AGenre) const { return NumeroPolitique(AGenre) != 0; }
};

// Policies are designated by the kind of individual, never by record number, so each method takes
// the kind first. Creation passes a whole policy at once; the other methods change one setting or
// go back to the defaults.
struct IServicePolitiqueSecurite : IInterface {
  QL_INTERFACE(IServicePolitiqueSecurite, IInterface, "{AAA18F8B-3357-494D-8C4F-84F3627B1B9B}")
  virtual void CreerPolitiqueSecurite(TypeGenreIndividuAuthentifiable AGenreIndividu, int32_t ATailleMinMotDePasse,
                                      TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                                      bool AAutoriserReInitialisationMotDePasse,
                                      int32_t ANombreJoursDureeMaximumMotDePasse,
                                      TypePolitiqueChangementMotDePassePerime APolitiqueChangementMotDePassePerime,
                                      bool AAutoriseChoixStrategieDoubleAuth,
                                      TypeModesGestionDoubleAuthentification AModesDoubleAuthentification,
                                      bool AAutoriserReInitialisationCodePIN, bool AActiverEnvoiCodePINParSMS) = 0;
  // Replaces the composition options and leaves the minimum length aside, which has its own call
  // below. A change of both therefore takes two calls.
  virtual void ModifierOptionsGenerationMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                   TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse) = 0;
  virtual void ModifierTailleMinMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                           int32_t ATailleMinMotDePasse) = 0;
  virtual void ModifierDureeMaximumMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu, int32_t ANombreJours) = 0;
  virtual void SetPolitiqueChangementMotDePassePerime(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                      TypePolitiqueChangementMotDePassePerime APolitique) = 0;
  virtual void AutoriserReInitialisationMotDePasse(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                   bool AAutoriser) = 0;
  virtual void ActiverEnvoiCodePINParSMS(TypeGenreIndividuAuthentifiable AGenreIndividu, bool AActiver) = 0;
  // Governs whether a choice of strategy is allowed; the modes themselves go through
  // AffecterModesDoubleAuthentification.
  virtual void AutoriseChoixStrategieDoubleAuth(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                bool AAutoriseChoixStrategieDoubleAuth) = 0;
  virtual void AffecterModesDoubleAuthentification(TypeGenreIndividuAuthentifiable AGenreIndividu,
                                                   TypeModesGestionDoubleAuthentification AModes) = 0;
  virtual void AutoriserReInitialisationCodePIN(TypeGenreIndividuAuthentifiable AGenreIndividu, bool AAutoriser) = 0;
  // Takes no values besides the kind: the defaults belong to the implementation, not to the
  // caller.
  virtual void ReInitialiserParDefaut(TypeGenreIndividuAuthentifiable AGenreIndividu) = 0;
};
// Repeats each method with its parameter names in declaration order, so a changed signature has to
// be changed here as well. CreerPolitiqueSecurite ends with two bools, PIN reset and then SMS
// sending, the reverse of their order in TypePolitiqueSecurite; swapped arguments would still
// compile.
QL_SERVICE_INVOCABLE(IServicePolitiqueSecurite,
  (CreerPolitiqueSecurite, AGenreIndividu, ATailleMinMotDePasse, AOptionsGenerationMotDePasse,
   AAutoriserReInitialisationMotDePasse, ANombreJoursDureeMaximumMotDePasse, APolitiqueChangementMotDePassePerime,
   AAutoriseChoixStrategieDoubleAuth, AModesDoubleAuthentification, AAutoriserReInitialisationCodePIN,
   AActiverEnvoiCodePINParSMS),
  (ModifierOptionsGenerationMotDePasse, AGenreIndividu, AOptionsGenerationMotDePasse),
  (ModifierTailleMinMotDePasse, AGenreIndividu, ATailleMinMotDePasse),
  (ModifierDureeMaximumMotDePasse, AGenreIndividu, ANombreJours),
  (SetPolitiqueChangementMotDePassePerime, AGenreIndividu, APolitique),
  (AutoriserReInitialisationMotDePasse, AGenreIndividu, AAutoriser),
  (ActiverEnvoiCodePINParSMS, AGenreIndividu, AActiver),
  (AutoriseChoixStrategieDoubleAuth, AGenreIndividu, AAutoriseChoixStrategieDoubleAuth),
  (AffecterModesDoubleAuthentification, AGenreIndividu, AModes),
  (AutoriserReInitialisationCodePIN, AGenreIndividu, AAutoriser),
  (ReInitialiserParDefaut, AGenreIndividu))

// Administration of one user's double authentication and known devices.
struct IServiceGestionDoubleAuthentification : IInterface {
  // The methods address a user by number, and a known device by user, genre and system identifier
  // together. Deletion is the exception and takes the number of the source.
  QL_INTERFACE(IServiceGestionDoubleAuthentification, IInterface, "{21AA2D27-0C11-487F-9AE9-E61A654D2EDC}")
  virtual void ModifierMode(uint32_t ANumeroUtilisateur, TypeModeGestionDoubleAuthentification AMode) = 0;
  // The PIN travels as a TypeChaineChiffreeSensible, where the device labels below use the plain
  // TypeChaineChiffree.
  virtual void AffecterCodePIN(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& ACodePIN) = 0;
  // The new PIN code.
  virtual TypeMotDePasseOffusque ReInitialiserCodePIN(uint32_t ANumeroUtilisateur, bool AEffacerSourcesConnexions) = 0;
  // The system label comes before the typed one here, while ModifierSourceConnexionConnue takes
  // them the other way round. Both have the same type, so the compiler does not notice a swap.
  virtual void CreerSourceConnexionConnue(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource,
                                          const TypeChaineChiffree& ALibelleSysteme,
                                          const TypeChaineChiffree& ALibelleSaisi,
                                          const TypeChaineChiffree& AIdentifiantSysteme) = 0;
  // The system identifier says which device is meant; the typed label is the new value. There is
  // no parameter for the system label, which a rename cannot supply.
  virtual void RenommerSourceConnexionConnue(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource,
                                             const TypeChaineChiffree& AIdentifiantSysteme,
                                             const TypeChaineChiffree& ALibelleSaisi) = 0;
  // Carries both labels, the typed one first, unlike creation.
  virtual void ModifierSourceConnexionConnue(uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource,
                                             const TypeChaineChiffree& ALibelleSaisi,
                                             const TypeChaineChiffree& ALibelleSysteme,
                                             const TypeChaineChiffree& AIdentifiantSysteme) = 0;
  // Needs no user number, since the number of the source designates the record by itself.
  virtual void SupprimerSourceConnexionConnue(uint32_t ANumeroSource) = 0;
};
// Keeps the parameter order of the declarations above, including the differing label orders of
// creation and modification.
QL_SERVICE_INVOCABLE(IServiceGestionDoubleAuthentification,
  (ModifierMode, ANumeroUtilisateur, AMode),
  (AffecterCodePIN, ANumeroUtilisateur, ACodePIN),
  (ReInitialiserCodePIN, ANumeroUtilisateur, AEffacerSourcesConnexions),
  (CreerSourceConnexionConnue, ANumeroUtilisateur, AGenreSource, ALibelleSysteme, ALibelleSaisi,
   AIdentifiantSysteme),
  (RenommerSourceConnexionConnue, ANumeroUtilisateur, AGenreSource, AIdentifiantSysteme, ALibelleSaisi),
  (ModifierSourceConnexionConnue, ANumeroUtilisateur, AGenreSource, ALibelleSaisi, ALibelleSysteme,
   AIdentifiantSysteme),
  (SupprimerSourceConnexionConnue, ANumeroSource))

} // namespace Quorlin
