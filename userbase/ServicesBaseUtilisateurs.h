// The services through which the user base is changed (users, groups,
// identifier sources, models, data and secondary servers, their users, the
// import of another base, the first super-administrator), the services that
// tell a server's state, and the notifiers the base sends to its peers.
#pragma once

#include "database/commands/ResultatOperationTableau.h"
#include "foundation/I_Resultat.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <array>

namespace Quorlin {

// The rights bytes of a group, stored as given.
using TypeDroitsGenreClientMetier = TBytes;
using TypeGenresClientMetier = TEnsemble<TypeGenreClientMetier>;

// Both operations of IServiceImportBaseUtilisateurs take these as a set, by value, so the options
// combine: OR_Creer with OR_MettreAJour asks for both in one call.
QL_ENUMERATION(TypeOptionRecuperation, OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin, OR_PolitiquesSecurite)
using TypeOptionsRecuperation = TEnsemble<TypeOptionRecuperation>;

// A set of 256 rights as 32 bytes: bit n is bit n mod 8 of byte n div 8.
using TypeBloc32 = std::array<uint8_t, 32>;
// The result has 32 bytes, zeros included, so Bloc32DepuisOctets gives the same block back. Right
// 77 is bit 5 of byte 9 (77 = 9 * 8 + 5), in the block and in the bytes alike.
TBytes OctetsDepuisBloc32(const TypeBloc32& ABloc);
// The destination is replaced, not merged: a right set only in ADestination is gone afterwards.
// The source comes first, the reverse of memcpy, and both have the same type, so swapped arguments
// compile.
void CopierBloc32(const TypeBloc32& ASource, TypeBloc32& ADestination);
// The first 32 bytes of ABytes (zeros past its end).
TypeBloc32 Bloc32DepuisOctets(const TBytes& AOctets);

// Changes the users one property at a time, each designated by its number. A caller that changes a
// name and a login makes two calls, which hold or fail separately unless a transaction encloses
// them. The array forms take the numbers in one vector and apply the same value to each; most hand
// back an IResultat, while the ones that erase an identifier return nothing.
struct IServiceUtilisateur : IInterface {
  // The identifier is what a service is found by: GetServiceBase asks the base for I::IID, then
  // Supports for the interface itself. It must differ from that of every other interface, and
  // changing it cuts off callers that still ask for the old one.
  QL_INTERFACE(IServiceUtilisateur, IInterface, "{962FC43B-DBEB-4C81-901F-C9CC16B65FCD}")
  virtual void Creer(const String& ACivilite, const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
                     TypeFonctionsUtilisateur AFonctions, uint32_t& ANumeroCree) = 0;
  // AFonctions comes before ALogin here, while Creer has them the other way round; the entry in
  // the invocable list follows this order too. The server's number precedes the group's, and only
  // the user's number comes back, not that of the assignment.
  virtual void CreerEtAffecterAuGroupe(const String& ACivilite, const String& ANom, const String& APrenom,
                                       TypeFonctionsUtilisateur AFonctions, const TypeLoginOffusque& ALogin,
                                       uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe,
                                       uint32_t& ANumeroCree) = 0;
  // Gives back no number, unlike the two creations above. IServiceASGestionUtilisateurs declares
  // the same signature, so a class deriving from both interfaces fills both with a single
  // override.
  virtual void CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                               const TypeLoginOffusque& ALogin,
                                               const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual void ModifierCivilite(uint32_t ANumeroUtilisateur, const String& ACivilite) = 0;
  virtual void ModifierNom(uint32_t ANumeroUtilisateur, const String& ANom) = 0;
  virtual void ModifierPrenom(uint32_t ANumeroUtilisateur, const String& APrenom) = 0;
  // The login travels as TypeLoginOffusque, as in the creations and in
  // IServiceIdSourceIdentifiant; a caller holding plain text has to build that type first.
  virtual void ModifierLogin(uint32_t ANumeroUtilisateur, const TypeLoginOffusque& ALogin) = 0;
  // The first number is the user changed, the second the data server of whoever makes the change.
  // Both are uint32_t, so swapped arguments compile. The other password operations that take this
  // second number have it last as well.
  virtual void EffacerMotDePasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  virtual void AffecterMotDePasseInitial(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                         uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  // The parameters are those of AffecterMotDePasseInitial, so the method name alone separates an
  // initial password from a personal one; the compiler does not notice a call to the wrong one.
  virtual void AffecterMotDePassePersonnalise(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                              uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  // No password goes in or comes out through the parameters: the caller gets the IResultat and
  // nothing of the generated values in the signature.
  virtual TRef<IResultat> GenererAutomatiquementMotDePasseTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                                  uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  // One AMotDePasse serves the whole array: a call for users 4, 7 and 9 carries one value, not
  // three. There is no AOption, so the caller cannot choose what a failure does to the other
  // users.
  virtual TRef<IResultat> AffecterMotDePasseInitialTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                           const TypeMotDePasseOffusque& AMotDePasse,
                                                           uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  // AContenu is plain bytes, with neither length nor format fixed by the type, and the data server
  // of whoever makes the change is not passed, unlike in the assignments above.
  virtual void AffecterDefinitionMotDePasse(uint32_t ANumeroUtilisateur, const TBytes& AContenu) = 0;
  // The flag is negative: true asks for the user to be disabled, false for the opposite. A caller
  // holding an "active" flag has to invert it.
  virtual void GererDesactivation(uint32_t ANumeroUtilisateur, bool ADesactive) = 0;
  // AFonctions is the complete new value here, but only the part to add or to take away in the two
  // operations that follow. To change one function through this method the caller must first read
  // the others and pass them again, or they are lost; AjouterFonctions and RetirerFonctions need
  // no such reading.
  virtual void ModifierFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) = 0;
  virtual void AjouterFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) = 0;
  virtual void RetirerFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) = 0;
  virtual void ModifierAdminPotentiel(uint32_t ANumeroUtilisateur, bool AAdminPotentiel) = 0;
  // One flag goes to all the numbers, so giving true to some users and false to others takes two
  // calls, and each has its own result.
  virtual TRef<IResultat> ModifierTableauAdminPotentiel(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                        bool AAdminPotentiel) = 0;
  // Falls under the rule of SessionGereSuperAdministrateurs, which judges the session's account as
  // it is now and not as it was when the session opened.
  virtual void ModifierSuperAdministrateur(uint32_t ANumeroUtilisateur, bool ASuperAdministrateur) = 0;
  virtual TRef<IResultat> ModifierTableauSuperAdministrateur(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                             bool ASuperAdministrateur) = 0;
  // Each address line has its own operation, so replacing a whole address takes four calls.
  // Without a transaction around them, a failure on the third leaves two new lines beside two old
  // ones.
  virtual void ModifierAdresse1(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) = 0;
  virtual void ModifierAdresse2(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) = 0;
  virtual void ModifierAdresse3(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) = 0;
  virtual void ModifierAdresse4(uint32_t ANumeroUtilisateur, const TypeChaineChiffree& AAdresse) = 0;
  // AOption decides what a failure does to the rest. Run through OperationTableau on users 4, 7
  // and 9 with 7 failing, OOT_AnnulerSiErreur undoes 4, does not reach 9 and raises the failure;
  // the other options keep 4 and 9 and record 7 in the result.
  virtual TRef<IResultat> ModifierTableauCodePostal(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                    const TypeChaineChiffree& ACodePostal,
                                                    TypeOptionOperationTableau AOption) = 0;
  // The town is given by number, as are the region and the country, while the postal code above is
  // a value of its own. The four are set separately: nothing in these signatures ties a town to
  // its region or country.
  virtual TRef<IResultat> ModifierTableauVille(const std::vector<uint32_t>& ATableauUtilisateurs,
                                               uint32_t ANumeroVille, TypeOptionOperationTableau AOption) = 0;
  virtual TRef<IResultat> ModifierTableauRegion(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                uint32_t ANumeroRegion, TypeOptionOperationTableau AOption) = 0;
  virtual TRef<IResultat> ModifierTableauPays(const std::vector<uint32_t>& ATableauUtilisateurs, uint32_t ANumeroPays,
                                              TypeOptionOperationTableau AOption) = 0;
  // The e-mail has a type of its own, TypeChaineChiffreeSensible, where the address lines and the
  // postal code take TypeChaineChiffree; the value must be built in the type its method asks for.
  virtual void ModifierEmail(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& AEmail) = 0;
  // The dialling code and the number are two separate strings set by two calls. As text, a leading
  // "+" or "0" is kept, which an integer would lose.
  virtual void ModifierIndicatifTelephonePortable(uint32_t ANumeroUtilisateur, const String& AIndicatif) = 0;
  virtual void ModifierNumeroTelephonePortable(uint32_t ANumeroUtilisateur, const String& ATelPortable) = 0;
  virtual void ModifierIndicatifTelephoneFixe(uint32_t ANumeroUtilisateur, const String& AIndicatif) = 0;
  virtual void ModifierNumeroTelephoneFixe(uint32_t ANumeroUtilisateur, const String& ATelFixe) = 0;
  // This identifier has no array form, unlike the CAS, ADFS and SAML ones, each of which has an
  // operation to erase it for many users.
  virtual void ModifierIdentifiantLDAP(uint32_t ANumeroUtilisateur, const String& AIdentifiantLDAP) = 0;
  virtual void ModifierIdentifiantCAS(uint32_t ANumeroUtilisateur, const String& AIdentifiantCAS) = 0;
  // With neither a result nor an output parameter, a failure can reach the caller only as an
  // exception, and no list of the users that failed comes back. The ADFS and SAML forms below are
  // alike.
  virtual void EffacerIdentifiantCASTableau(const std::vector<uint32_t>& ATableauUtilisateurs) = 0;
  virtual void ModifierIdentifiantADFS(uint32_t ANumeroUtilisateur, const String& AIdentifiantADFS) = 0;
  virtual void EffacerIdentifiantADFSTableau(const std::vector<uint32_t>& ATableauUtilisateurs) = 0;
  virtual void ModifierIdentifiantSAML(uint32_t ANumeroUtilisateur, const String& AIdentifiantSAML) = 0;
  virtual void EffacerIdentifiantSAMLTableau(const std::vector<uint32_t>& ATableauUtilisateurs) = 0;
  virtual void ForcerChangementMotPasse(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  // The array form of ForcerChangementMotPasse: the data server's number is that of whoever makes
  // the change and counts for the whole array, so users cannot be given different ones in one
  // call.
  virtual TRef<IResultat> ForcerChangementMotPasseTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                                          uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  // AMotDePasse is an output here, although the parameter of the same name is an input in the
  // assignments above: whatever the caller's variable held is meant to be overwritten. This is the
  // one operation of the interface that gives a password back.
  virtual void GenererMotDePasseTelechargementCertificat(uint32_t ANumeroUtilisateur,
                                                         TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual void EffacerMotDePasseTelechargementCertificat(uint32_t ANumeroUtilisateur) = 0;
  virtual void ModifierAutorisationAccesConsoleHebergement(uint32_t ANumeroUtilisateur, bool AAutoriser) = 0;
  virtual void Supprimer(uint32_t ANumeroUtilisateur) = 0;
  // Takes no AOption, unlike the deletion of an array of groups, so the caller cannot ask for all
  // or nothing. It should read the IResultat rather than take a return without exception for a
  // complete deletion.
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauUtilisateurs) = 0;
};
// Describes each method by its name and its parameters in signature order; QL_OUT marks the
// non-const references, whose values travel back. A method added to the interface needs its entry
// here, and a changed signature must be changed in both places. The names count as well:
// DefinirSerialisateurNumero designates a number by method and path, for example
// "ATableauUtilisateurs.Elements", so a renamed parameter must be followed in those calls.
QL_SERVICE_INVOCABLE(IServiceUtilisateur,
  (Creer, ACivilite, ANom, APrenom, ALogin, AFonctions, QL_OUT(ANumeroCree)),
  (CreerEtAffecterAuGroupe, ACivilite, ANom, APrenom, AFonctions, ALogin, ANumeroServeurDonnees, ANumeroGroupe,
   QL_OUT(ANumeroCree)),
  (CreerPremierSuperAdministrateur, ANom, APrenom, ALogin, AMotDePasse),
  (ModifierCivilite, ANumeroUtilisateur, ACivilite),
  (ModifierNom, ANumeroUtilisateur, ANom),
  (ModifierPrenom, ANumeroUtilisateur, APrenom),
  (ModifierLogin, ANumeroUtilisateur, ALogin),
  (EffacerMotDePasse, ANumeroUtilisateur, ANumeroServeurDonneesDuModifiant),
  (AffecterMotDePasseInitial, ANumeroUtilisateur, AMotDePasse, ANumeroServeurDonneesDuModifiant),
  (AffecterMotDePassePersonnalise, ANumeroUtilisateur, AMotDePasse, ANumeroServeurDonneesDuModifiant),
  (GenererAutomatiquementMotDePasseTableau, ATableauUtilisateurs, ANumeroServeurDonneesDuModifiant),
  (AffecterMotDePasseInitialTableau, ATableauUtilisateurs, AMotDePasse, ANumeroServeurDonneesDuModifiant),
  (AffecterDefinitionMotDePasse, ANumeroUtilisateur, AContenu),
  (GererDesactivation, ANumeroUtilisateur, ADesactive),
  (ModifierFonctions, ANumeroUtilisateur, AFonctions),
  (AjouterFonctions, ANumeroUtilisateur, AFonctions),
  (RetirerFonctions, ANumeroUtilisateur, AFonctions),
  (ModifierAdminPotentiel, ANumeroUtilisateur, AAdminPotentiel),
  (ModifierTableauAdminPotentiel, ATableauUtilisateurs, AAdminPotentiel),
  (ModifierSuperAdministrateur, ANumeroUtilisateur, ASuperAdministrateur),
  (ModifierTableauSuperAdministrateur, ATableauUtilisateurs, ASuperAdministrateur),
  (ModifierAdresse1, ANumeroUtilisateur, AAdresse),
  (ModifierAdresse2, ANumeroUtilisateur, AAdresse),
  (ModifierAdresse3, ANumeroUtilisateur, AAdresse),
  (ModifierAdresse4, ANumeroUtilisateur, AAdresse),
  (ModifierTableauCodePostal, ATableauUtilisateurs, ACodePostal, AOption),
  (ModifierTableauVille, ATableauUtilisateurs, ANumeroVille, AOption),
  (ModifierTableauRegion, ATableauUtilisateurs, ANumeroRegion, AOption),
  (ModifierTableauPays, ATableauUtilisateurs, ANumeroPays, AOption),
  (ModifierEmail, ANumeroUtilisateur, AEmail),
  (ModifierIndicatifTelephonePortable, ANumeroUtilisateur, AIndicatif),
  (ModifierNumeroTelephonePortable, ANumeroUtilisateur, ATelPortable),
  (ModifierIndicatifTelephoneFixe, ANumeroUtilisateur, AIndicatif),
  (ModifierNumeroTelephoneFixe, ANumeroUtilisateur, ATelFixe),
  (ModifierIdentifiantLDAP, ANumeroUtilisateur, AIdentifiantLDAP),
  (ModifierIdentifiantCAS, ANumeroUtilisateur, AIdentifiantCAS),
  (EffacerIdentifiantCASTableau, ATableauUtilisateurs),
  (ModifierIdentifiantADFS, ANumeroUtilisateur, AIdentifiantADFS),
  (EffacerIdentifiantADFSTableau, ATableauUtilisateurs),
  (ModifierIdentifiantSAML, ANumeroUtilisateur, AIdentifiantSAML),
  (EffacerIdentifiantSAMLTableau, ATableauUtilisateurs),
  (ForcerChangementMotPasse, ANumeroUtilisateur, ANumeroServeurDonneesDuModifiant),
  (ForcerChangementMotPasseTableau, ATableauUtilisateurs, ANumeroServeurDonneesDuModifiant),
  (GenererMotDePasseTelechargementCertificat, ANumeroUtilisateur, QL_OUT(AMotDePasse)),
  (EffacerMotDePasseTelechargementCertificat, ANumeroUtilisateur),
  (ModifierAutorisationAccesConsoleHebergement, ANumeroUtilisateur, AAutoriser),
  (Supprimer, ANumeroUtilisateur),
  (SupprimerTableau, ATableauUtilisateurs))

struct IServiceUtilisateurAsync : IInterface {
  // Repeats six operations of IServiceUtilisateur with the same signatures, so a class deriving
  // from both fills each pair with one override. All return nothing and have no output parameter:
  // a caller that does not wait has no value to miss. The proxies of such twins are declared with
  // AAsynchronePossible set.
  QL_INTERFACE(IServiceUtilisateurAsync, IInterface, "{BB6A7F2C-26C3-4701-9216-A105E72CA725}")
  virtual void AffecterMotDePasseInitial(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                         uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  virtual void AffecterMotDePassePersonnalise(uint32_t ANumeroUtilisateur, const TypeMotDePasseOffusque& AMotDePasse,
                                              uint32_t ANumeroServeurDonneesDuModifiant) = 0;
  // Of the contact details only the e-mail and the mobile telephone have a twin here; the address
  // lines and the fixed telephone are changed through IServiceUtilisateur alone.
  virtual void ModifierEmail(uint32_t ANumeroUtilisateur, const TypeChaineChiffreeSensible& AEmail) = 0;
  virtual void ModifierIndicatifTelephonePortable(uint32_t ANumeroUtilisateur, const String& AIndicatif) = 0;
  virtual void ModifierNumeroTelephonePortable(uint32_t ANumeroUtilisateur, const String& ATelPortable) = 0;
  // Only the CAS identifier can be set this way; the LDAP, ADFS and SAML ones have no asynchronous
  // form.
  virtual void ModifierIdentifiantCAS(uint32_t ANumeroUtilisateur, const String& AIdentifiantCAS) = 0;
};
// These entries must stay equal to those of the same methods in the list of IServiceUtilisateur: a
// parameter added there and not here would leave the twins with different calls. None is marked
// QL_OUT.
QL_SERVICE_INVOCABLE(IServiceUtilisateurAsync,
  (AffecterMotDePasseInitial, ANumeroUtilisateur, AMotDePasse, ANumeroServeurDonneesDuModifiant),
  (AffecterMotDePassePersonnalise, ANumeroUtilisateur, AMotDePasse, ANumeroServeurDonneesDuModifiant),
  (ModifierEmail, ANumeroUtilisateur, AEmail),
  (ModifierIndicatifTelephonePortable, ANumeroUtilisateur, AIndicatif),
  (ModifierNumeroTelephonePortable, ANumeroUtilisateur, ATelPortable),
  (ModifierIdentifiantCAS, ANumeroUtilisateur, AIdentifiantCAS))

struct IServiceGroupeUtilisateurs : IInterface {
  // Groups are designated by number after their creation, which takes the authorisation, the name,
  // the allowed connections and the rights together. Afterwards each of these has its own
  // operation, so a later change of several is several operations.
  QL_INTERFACE(IServiceGroupeUtilisateurs, IInterface, "{CB0D3342-BFD7-4E40-BF10-0431D89D0CD8}")
  virtual void Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
                     const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                     const TypeDroitsGenreClientMetier& ADroits, uint32_t& ANumeroCree) = 0;
  // Creer with the origin of the group added in second place. A caller of Creer cannot give the
  // origin, so one that needs a particular value has to come through here.
  virtual void CreerAvecOrigineCreation(TypeGenreAutorisation AAutorisation,
                                        TypeOrigineCreationGroupeUtilisateur AOrigineCreation, const String& ANom,
                                        const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                                        const TypeDroitsGenreClientMetier& ADroits, uint32_t& ANumeroCree) = 0;
  // The numbers of the copies come back in ATableauGroupesDupliques, which stands between the
  // input array and AOption; the IResultat tells the outcome. When an option lets the loop go on
  // after a failure, do not pair sources and copies by position without checking the result.
  virtual TRef<IResultat> DupliquerTableau(const std::vector<uint32_t>& ATableauGroupeUtilisateurs,
                                           std::vector<uint32_t>& ATableauGroupesDupliques,
                                           TypeOptionOperationTableau AOption) = 0;
  virtual void ModifierAutorisation(uint32_t ANumeroGroupeUtilisateurs, TypeGenreAutorisation AAutorisation) = 0;
  virtual void ModifierNom(uint32_t ANumeroGroupeUtilisateurs, const String& ANom) = 0;
  // ADroits is the whole content, not a difference: to change one right, read the bytes, change
  // the bit and pass them all. TBytes is the type behind TypeDroitsGenreClientMetier, so what
  // Creer accepts fits here too.
  virtual void ModifierDroits(uint32_t ANumeroGroupeUtilisateurs, const TBytes& ADroits) = 0;
  // Changes one kind of client at a time, whereas the creation takes the permissions of all kinds
  // in one value. Allowing two kinds takes two calls.
  virtual void ModifierConnexionAutorisee(uint32_t ANumeroGroupeUtilisateurs, TypeGenreClientMetier AGenreClientMetier,
                                          bool AAutorise) = 0;
  // The switch and the delay are set together: a caller that only wants to turn the option on or
  // off must pass the delay as well. ADelai is signed, so zero and negative values can arrive and
  // are for the implementation to judge.
  virtual void ModifierOptionsDeconnexionAutomatique(uint32_t ANumeroGroupeUtilisateurs, bool AActive,
                                                     int32_t ADelai) = 0;
  virtual void Supprimer(uint32_t ANumeroGroupeUtilisateurs) = 0;
  // Here the caller chooses through AOption whether one group that cannot be deleted saves all the
  // others or only itself.
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauGroupesUtilisateurs,
                                           TypeOptionOperationTableau AOption) = 0;
};
// In DupliquerTableau the marked output sits in the middle of the list, because the entry follows
// the signature and does not gather the outputs at the end.
QL_SERVICE_INVOCABLE(IServiceGroupeUtilisateurs,
  (Creer, AAutorisation, ANom, AConnexionAutorisee, ADroits, QL_OUT(ANumeroCree)),
  (CreerAvecOrigineCreation, AAutorisation, AOrigineCreation, ANom, AConnexionAutorisee, ADroits,
   QL_OUT(ANumeroCree)),
  (DupliquerTableau, ATableauGroupeUtilisateurs, QL_OUT(ATableauGroupesDupliques), AOption),
  (ModifierAutorisation, ANumeroGroupeUtilisateurs, AAutorisation),
  (ModifierNom, ANumeroGroupeUtilisateurs, ANom),
  (ModifierDroits, ANumeroGroupeUtilisateurs, ADroits),
  (ModifierConnexionAutorisee, ANumeroGroupeUtilisateurs, AGenreClientMetier, AAutorise),
  (ModifierOptionsDeconnexionAutomatique, ANumeroGroupeUtilisateurs, AActive, ADelai),
  (Supprimer, ANumeroGroupeUtilisateurs),
  (SupprimerTableau, ATableauGroupesUtilisateurs, AOption))

struct IServiceIdSourceIdentifiant : IInterface {
  // An identifier can be reached in two ways: by the user and the source together, or by its own
  // number, which Creer gives back. The operations do not all use the same one, and both numbers
  // are uint32_t, so a mix-up compiles.
  QL_INTERFACE(IServiceIdSourceIdentifiant, IInterface, "{4A09C6B6-451F-46AF-92FD-534AD7B3D35D}")
  virtual void Creer(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASourceIdentifiant,
                     const TypeLoginOffusque& AIdentifiant, uint32_t& ANumeroCree) = 0;
  // Designates the identifier by user and source, not by the number Creer returned; only the value
  // AIdentifiant is new. Moving it to another user or source is therefore not something this call
  // can express.
  virtual void Modifier(uint32_t ANumeroUtilisateur, TypeSrcIdentifiant ASourceIdentifiant,
                        const TypeLoginOffusque& AIdentifiant) = 0;
  // Takes the identifier's own number. A user's number passed here would designate an unrelated
  // article or none.
  virtual void Supprimer(uint32_t ANumeroIdSourceIdentifiant) = 0;
  // The numbers are those of users, not of identifiers as in Supprimer. For users 4 and 7 with one
  // source, the call aims at the identifiers of that source only; those from other sources are not
  // named by it.
  virtual TRef<IResultat> SupprimerIDSourceIdentifiantDesUtilisateurs(const std::vector<uint32_t>& ANumerosUtilisateurs,
                                                                      TypeSrcIdentifiant ASourceIdentifiant,
                                                                      TypeOptionOperationTableau AOption) = 0;
};
// AIdentifiant has the type TypeLoginOffusque in both entries that carry it, so it travels in the
// same form as the login of IServiceUtilisateur.
QL_SERVICE_INVOCABLE(IServiceIdSourceIdentifiant,
  (Creer, ANumeroUtilisateur, ASourceIdentifiant, AIdentifiant, QL_OUT(ANumeroCree)),
  (Modifier, ANumeroUtilisateur, ASourceIdentifiant, AIdentifiant),
  (Supprimer, ANumeroIdSourceIdentifiant),
  (SupprimerIDSourceIdentifiantDesUtilisateurs, ANumerosUtilisateurs, ASourceIdentifiant, AOption))

struct IServiceModeleServeurDonnees : IInterface {
  // A model is created empty by name or from an existing data server, and there is no operation
  // here to rename it: the name is settled at creation.
  QL_INTERFACE(IServiceModeleServeurDonnees, IInterface, "{3108EDBA-CA85-4D45-BB11-67E21C18FD82}")
  virtual void Creer(const String& ANom, uint32_t& ANumeroCree) = 0;
  // The caller gives no name, so the implementation has to find one; use
  // CreerDepuisServeurDonneesEtNom when the name matters. The input is a data server's number and
  // the output a model's number.
  virtual void CreerDepuisServeurDonnees(uint32_t ANumeroServeurDonnees, uint32_t& ANumeroCree) = 0;
  virtual void CreerDepuisServeurDonneesEtNom(uint32_t ANumeroServeurDonnees, const String& ANom,
                                              uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumeroModeleServeurDonnees) = 0;
};
// In the two creations from a server, both numbers are uint32_t but belong to different kinds of
// article; QL_OUT is what separates the one sent from the one brought back.
QL_SERVICE_INVOCABLE(IServiceModeleServeurDonnees,
  (Creer, ANom, QL_OUT(ANumeroCree)),
  (CreerDepuisServeurDonnees, ANumeroServeurDonnees, QL_OUT(ANumeroCree)),
  (CreerDepuisServeurDonneesEtNom, ANumeroServeurDonnees, ANom, QL_OUT(ANumeroCree)),
  (Supprimer, ANumeroModeleServeurDonnees))

struct IServiceModeleAffectationUtilisateur : IInterface {
  // Deletion takes the number of the assignment itself, the one AffecterUtilisateurAuGroupe hands
  // back, and not the number of the user, the group or the model.
  QL_INTERFACE(IServiceModeleAffectationUtilisateur, IInterface, "{871477B7-23AF-4902-8E7B-100F92A6D440}")
  virtual void Supprimer(uint32_t ANumeroModeleAffectationUtilisateur) = 0;
  // Three numbers of the same type follow one another: model, user, group. The output is the
  // assignment's number whether it was created or changed, and nothing in the signature tells the
  // caller which of the two happened.
  virtual void AffecterUtilisateurAuGroupe(uint32_t ANumeroModeleServeurDonnees, uint32_t ANumeroUtilisateur,
                                           uint32_t ANumeroGroupe, uint32_t& ANumeroCreeOuModifie) = 0;
};
QL_SERVICE_INVOCABLE(IServiceModeleAffectationUtilisateur,
  (Supprimer, ANumeroModeleAffectationUtilisateur),
  (AffecterUtilisateurAuGroupe, ANumeroModeleServeurDonnees, ANumeroUtilisateur, ANumeroGroupe,
   QL_OUT(ANumeroCreeOuModifie)))

struct IServiceServeurDonnees : IInterface {
  // A data server can be created in four ways, each giving back its number; its properties are
  // then set one by one with that number. Calls that belong together, such as a creation and its
  // ports, need a common transaction to hold or fail as one.
  QL_INTERFACE(IServiceServeurDonnees, IInterface, "{BDA51CA6-C2B0-4474-AC85-D051EC15A47E}")
  virtual void Creer(const String& ANomSysteme, bool ADevenirAdmin, uint32_t& ANumeroCree) = 0;
  virtual void CreerSansNom(uint32_t& ANumeroCree) = 0;
  // The identifier comes as text, so the type does not rule out an empty or malformed string,
  // unlike the TGUID taken by IServiceUtilisateurServeurDonnees.
  virtual void CreerAvecGUID(const String& AGUID, uint32_t& ANumeroCree) = 0;
  // ARecupererUtilisateurs says whether the copy takes the users along. ANumeroCree designates the
  // copy; the source keeps its own number.
  virtual void Dupliquer(uint32_t ANumeroServeurDonnees, bool ARecupererUtilisateurs, uint32_t& ANumeroCree) = 0;
  virtual void ModifierNomSysteme(uint32_t ANumeroServeurDonnees, const String& ANomSysteme) = 0;
  virtual void ModifierNomPublie(uint32_t ANumeroServeurDonnees, const String& ANomPublie) = 0;
  virtual void ModifierAdresseIpEcoute(uint32_t ANumeroServeurDonnees, const String& AAdresseIp) = 0;
  // The port is a uint16_t, so 65535 is the largest. A wider integer converted to it without a
  // check wraps: 70000 arrives as 4464. The address and the port are changed by separate calls,
  // and between the two a reader can see the new address with the old port.
  virtual void ModifierPortTcpEcoute(uint32_t ANumeroServeurDonnees, uint16_t APort) = 0;
  // A second listening point with its own address and port. Changing the first one through
  // ModifierAdresseIpEcoute is a different operation, and the signatures are identical, so take
  // care which is called.
  virtual void ModifierAdresseIpEcouteAdmin(uint32_t ANumeroServeurDonnees, const String& AAdresseIp) = 0;
  virtual void ModifierPortTcpEcouteAdmin(uint32_t ANumeroServeurDonnees, uint16_t APort) = 0;
  // The addresses go as one list and not one by one: to add an address, pass the existing ones
  // again with it.
  virtual void ModifierAdressesIpLocales(uint32_t ANumeroServeurDonnees, const std::vector<String>& AAdressesIp) = 0;
  virtual void ModifierNomMachineLocale(uint32_t ANumeroServeurDonnees, const String& ANomMachine) = 0;
  virtual void ModifierAdressePublique(uint32_t ANumeroServeurDonnees, const String& AAdresse) = 0;
  virtual void ModifierPortTcpPublic(uint32_t ANumeroServeurDonnees, uint16_t APort) = 0;
  virtual void SupprimerAssociationPosteHote(uint32_t ANumeroServeurDonnees) = 0;
  virtual void Supprimer(uint32_t ANumeroServeurDonnees) = 0;
  // Returns nothing, unlike the deletion of an array of users or groups: the caller learns of a
  // failure only by an exception and gets no detail for each server.
  virtual void SupprimerTableau(const std::vector<uint32_t>& ATableauServeursDonnees) = 0;
  // The server comes first and the model second, while AffecterUtilisateurAuGroupe begins with the
  // model. Both are uint32_t, so the order is the caller's to watch.
  virtual void AppliquerUnModele(uint32_t ANumeroServeurDonnees, uint32_t ANumeroModeleServeurDonnees) = 0;
};
// CreerSansNom has only an output, and its entry still needs QL_OUT: without an input, the created
// number is all the call is made for.
QL_SERVICE_INVOCABLE(IServiceServeurDonnees,
  (Creer, ANomSysteme, ADevenirAdmin, QL_OUT(ANumeroCree)),
  (CreerSansNom, QL_OUT(ANumeroCree)),
  (CreerAvecGUID, AGUID, QL_OUT(ANumeroCree)),
  (Dupliquer, ANumeroServeurDonnees, ARecupererUtilisateurs, QL_OUT(ANumeroCree)),
  (ModifierNomSysteme, ANumeroServeurDonnees, ANomSysteme),
  (ModifierNomPublie, ANumeroServeurDonnees, ANomPublie),
  (ModifierAdresseIpEcoute, ANumeroServeurDonnees, AAdresseIp),
  (ModifierPortTcpEcoute, ANumeroServeurDonnees, APort),
  (ModifierAdresseIpEcouteAdmin, ANumeroServeurDonnees, AAdresseIp),
  (ModifierPortTcpEcouteAdmin, ANumeroServeurDonnees, APort),
  (ModifierAdressesIpLocales, ANumeroServeurDonnees, AAdressesIp),
  (ModifierNomMachineLocale, ANumeroServeurDonnees, ANomMachine),
  (ModifierAdressePublique, ANumeroServeurDonnees, AAdresse),
  (ModifierPortTcpPublic, ANumeroServeurDonnees, APort),
  (SupprimerAssociationPosteHote, ANumeroServeurDonnees),
  (Supprimer, ANumeroServeurDonnees),
  (SupprimerTableau, ATableauServeursDonnees),
  (AppliquerUnModele, ANumeroServeurDonnees, ANumeroModeleServeurDonnees))

struct IServiceServeurDonneesAsync : IInterface {
  // Not a repetition of the synchronous interface: ModifierNomBaseAssociee appears only here, so
  // IServiceServeurDonnees offers no way to set this name.
  QL_INTERFACE(IServiceServeurDonneesAsync, IInterface, "{BBB51CA6-BBB0-4474-AC85-D051EC15AAAA}")
  virtual void ModifierNomBaseAssociee(uint32_t ANumeroServeurDonnees, const String& ANomBase) = 0;
};
// The method name and its parameters share the one parenthesis; further methods would each add
// another, separated by commas.
QL_SERVICE_INVOCABLE(IServiceServeurDonneesAsync, (ModifierNomBaseAssociee, ANumeroServeurDonnees, ANomBase))

struct IServiceServeurSecondaire : IInterface {
  // Only the creations take the number of a data server, the one the secondary server belongs to.
  // Everything after that expects the secondary server's own number, and the two have the same
  // type.
  QL_INTERFACE(IServiceServeurSecondaire, IInterface, "{F8ACB6FC-5761-41FD-ABA9-C9E725C5EE16}")
  virtual void Creer(uint32_t ANumeroServeurDonnees, TypeGenreServeurSecondaire AGenre, const String& ANomPublie,
                     const String& ARacine, uint32_t& ANumeroCree) = 0;
  // AGUID goes in second place, before the kind, and the rest follows Creer. ANomPublie and
  // ARacine are neighbouring strings, so exchanging them compiles.
  virtual void CreerAvecGUID(uint32_t ANumeroServeurDonnees, const String& AGUID, TypeGenreServeurSecondaire AGenre,
                             const String& ANomPublie, const String& ARacine, uint32_t& ANumeroCree) = 0;
  virtual void ModifierNomPublie(uint32_t ANumeroServeurSecondaire, const String& ANomPublie) = 0;
  virtual void ModifierAdresseIpEcouteDonnees(uint32_t ANumeroServeurSecondaire, const String& AAdresseIp) = 0;
  virtual void ModifierPortTcpEcouteDonnees(uint32_t ANumeroServeurSecondaire, uint16_t APort) = 0;
  virtual void ModifierAdresseIpEcouteAdminDonnees(uint32_t ANumeroServeurSecondaire, const String& AAdresseIp) = 0;
  virtual void ModifierPortTcpEcouteAdminDonnees(uint32_t ANumeroServeurSecondaire, uint16_t APort) = 0;
  // Has no counterpart in IServiceServeurDonnees, and is set apart from the ports and addresses: a
  // change of both is two calls.
  virtual void ModifierChiffre(uint32_t ANumeroServeurSecondaire, bool AChiffre) = 0;
  virtual void ModifierRacine(uint32_t ANumeroServeurSecondaire, const String& ARacine) = 0;
  // As for a data server, the list is given whole, even to change a single address.
  virtual void ModifierAdressesIpLocalesDonnees(uint32_t ANumeroServeurSecondaire,
                                                const std::vector<String>& AAdressesIp) = 0;
  virtual void ModifierNomMachineLocaleDonnees(uint32_t ANumeroServeurSecondaire, const String& ANomMachine) = 0;
  virtual void ModifierUrlPubliqueDonnees(uint32_t ANumeroServeurSecondaire, const String& AUrl) = 0;
  virtual void ModifierPortTcpPublicDonnees(uint32_t ANumeroServeurSecondaire, uint16_t APort) = 0;
  virtual void SupprimerAssociationPosteHote(uint32_t ANumeroServeurSecondaire) = 0;
  virtual void Supprimer(uint32_t ANumeroServeurSecondaire) = 0;
  // Like the array deletion of data servers, it gives back no result, so there is no report for
  // each number.
  virtual void SupprimerTableau(const std::vector<uint32_t>& ATableauServeursSecondaires) = 0;
};
QL_SERVICE_INVOCABLE(IServiceServeurSecondaire,
  (Creer, ANumeroServeurDonnees, AGenre, ANomPublie, ARacine, QL_OUT(ANumeroCree)),
  (CreerAvecGUID, ANumeroServeurDonnees, AGUID, AGenre, ANomPublie, ARacine, QL_OUT(ANumeroCree)),
  (ModifierNomPublie, ANumeroServeurSecondaire, ANomPublie),
  (ModifierAdresseIpEcouteDonnees, ANumeroServeurSecondaire, AAdresseIp),
  (ModifierPortTcpEcouteDonnees, ANumeroServeurSecondaire, APort),
  (ModifierAdresseIpEcouteAdminDonnees, ANumeroServeurSecondaire, AAdresseIp),
  (ModifierPortTcpEcouteAdminDonnees, ANumeroServeurSecondaire, APort),
  (ModifierChiffre, ANumeroServeurSecondaire, AChiffre),
  (ModifierRacine, ANumeroServeurSecondaire, ARacine),
  (ModifierAdressesIpLocalesDonnees, ANumeroServeurSecondaire, AAdressesIp),
  (ModifierNomMachineLocaleDonnees, ANumeroServeurSecondaire, ANomMachine),
  (ModifierUrlPubliqueDonnees, ANumeroServeurSecondaire, AUrl),
  (ModifierPortTcpPublicDonnees, ANumeroServeurSecondaire, APort),
  (SupprimerAssociationPosteHote, ANumeroServeurSecondaire),
  (Supprimer, ANumeroServeurSecondaire),
  (SupprimerTableau, ATableauServeursSecondaires))

struct IServiceUtilisateurServeurDonnees : IInterface {
  // AIdentifiant is a TGUID, already in binary form, so its text must be parsed before the call.
  // ANumeroServeurDonnees ties the new entry to one server; the output is the entry's own number,
  // which Supprimer then takes.
  QL_INTERFACE(IServiceUtilisateurServeurDonnees, IInterface, "{57762292-4921-4AE2-9C3A-A44C78C723D2}")
  virtual void Creer(const TGUID& AIdentifiant, const String& ANom, uint32_t ANumeroServeurDonnees,
                     uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumero) = 0;
};
QL_SERVICE_INVOCABLE(IServiceUtilisateurServeurDonnees,
  (Creer, AIdentifiant, ANom, ANumeroServeurDonnees, QL_OUT(ANumeroCree)),
  (Supprimer, ANumero))

struct IServiceUtilisateurServeurDonneesAsync : IInterface {
  // Repeats only the deletion; the creation has an output number and stays in the synchronous
  // interface, where the caller waits for it.
  QL_INTERFACE(IServiceUtilisateurServeurDonneesAsync, IInterface, "{9F48B859-3AAC-4321-BBE1-9491261FC8AB}")
  virtual void Supprimer(uint32_t ANumero) = 0;
};
QL_SERVICE_INVOCABLE(IServiceUtilisateurServeurDonneesAsync, (Supprimer, ANumero))

struct IServiceImportBaseUtilisateurs : IInterface {
  // The other base arrives whole as bytes in ABaseUtilisateurs. The outcome comes back twice: in
  // the IResultat, and in counters that follow a fixed order, groups created, groups modified,
  // users created, users modified. The counters share one type, so an exchange is not caught by
  // the compiler.
  QL_INTERFACE(IServiceImportBaseUtilisateurs, IInterface, "{03638431-D4AB-4983-9913-2CD19A3CC7D0}")
  virtual TRef<IResultat> RecupererDonnees(const TBytes& ABaseUtilisateurs,
                                           TypeGenresClientMetier AGenresClientMetierSupportes,
                                           TypeOptionsRecuperation AOptionsRecuperation,
                                           uint32_t& ANbGroupesUtilisateursCrees,
                                           uint32_t& ANbGroupesUtilisateursModifies, uint32_t& ANbUtilisateursCrees,
                                           uint32_t& ANbUtilisateursModifies, bool& AIdentifierPrenoms) = 0;
  // Takes the same inputs and counters as RecupererDonnees but has no AIdentifierPrenoms, so a
  // caller that needs this indication has to use the other operation.
  virtual TRef<IResultat> FusionnerDonnees(const TBytes& ABaseUtilisateurs,
                                           TypeGenresClientMetier AGenresClientMetierSupportes,
                                           TypeOptionsRecuperation AOptionsRecuperation,
                                           uint32_t& ANbGroupesUtilisateursCrees,
                                           uint32_t& ANbGroupesUtilisateursModifies, uint32_t& ANbUtilisateursCrees,
                                           uint32_t& ANbUtilisateursModifies) = 0;
};
// The two entries differ by their last output only. A counter added to one signature must be added
// at the same place in its entry, or the names listed no longer follow the parameters.
QL_SERVICE_INVOCABLE(IServiceImportBaseUtilisateurs,
  (RecupererDonnees, ABaseUtilisateurs, AGenresClientMetierSupportes, AOptionsRecuperation,
   QL_OUT(ANbGroupesUtilisateursCrees), QL_OUT(ANbGroupesUtilisateursModifies), QL_OUT(ANbUtilisateursCrees),
   QL_OUT(ANbUtilisateursModifies), QL_OUT(AIdentifierPrenoms)),
  (FusionnerDonnees, ABaseUtilisateurs, AGenresClientMetierSupportes, AOptionsRecuperation,
   QL_OUT(ANbGroupesUtilisateursCrees), QL_OUT(ANbGroupesUtilisateursModifies), QL_OUT(ANbUtilisateursCrees),
   QL_OUT(ANbUtilisateursModifies)))

struct IServiceASGestionUtilisateurs : IInterface {
  // Lets a caller read the minimum length and the generation options, then create the first super
  // administrator. Both values are outputs of a single call, so they belong to the same reading.
  QL_INTERFACE(IServiceASGestionUtilisateurs, IInterface, "{44FFB2C3-5A04-4964-AE38-CD34CAE9872D}")
  virtual void RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin, TypeOptionsGenerationMotDePasse& AOptions) = 0;
  // The login and the password are inputs, and no number comes back. The signature must stay equal
  // to that of IServiceUtilisateur for one override to serve both interfaces.
  virtual void CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                               const TypeLoginOffusque& ALogin,
                                               const TypeMotDePasseOffusque& AMotDePasse) = 0;
};
// The first method has outputs only, the second inputs only, which is why each parameter of the
// first is marked QL_OUT.
QL_SERVICE_INVOCABLE(IServiceASGestionUtilisateurs,
  (RecupererOptionsGenerationMotDePasse, QL_OUT(ATailleMin), QL_OUT(AOptions)),
  (CreerPremierSuperAdministrateur, ANom, APrenom, ALogin, AMotDePasse))

// The state of data and secondary servers, told by the servers themselves.
struct IServiceEtatServeurDonnees : IInterface {
  // The reports follow the life of a server, launched, in service, stopped, and each carries only
  // what is new at that moment. The stop adds the connection it concerns, an int32_t, wide enough
  // for IdentConnexionControleur, the largest value of that type.
  QL_INTERFACE(IServiceEtatServeurDonnees, IInterface, "{A3D81DBA-1D83-4D69-9125-967F96BBC9F6}")
  virtual void ServeurDonneesArrete(uint32_t ANumeroServeurDonnees, int32_t AIdentConnexion) = 0;
  // Tells the host and its addresses but no port: after this report alone, a receiver does not yet
  // know the port on which the server answers.
  virtual void ServeurDonneesLance(uint32_t ANumeroServeurDonnees, const String& ANomPosteHote,
                                   const std::vector<String>& AAdressesIPLocales) = 0;
  // Brings the port and repeats neither host nor addresses, so a receiver that wants all three
  // must keep those of ServeurDonneesLance.
  virtual void ServeurDonneesEnService(uint32_t ANumeroServeurDonnees, uint16_t APort) = 0;
};
QL_SERVICE_INVOCABLE(IServiceEtatServeurDonnees,
  (ServeurDonneesArrete, ANumeroServeurDonnees, AIdentConnexion),
  (ServeurDonneesLance, ANumeroServeurDonnees, ANomPosteHote, AAdressesIPLocales),
  (ServeurDonneesEnService, ANumeroServeurDonnees, APort))

struct IServiceEtatServeurSecondaire : IInterface {
  // Has the same three moments as the data server's reports, but the parameters differ, so the two
  // interfaces cannot be exchanged or share overrides.
  QL_INTERFACE(IServiceEtatServeurSecondaire, IInterface, "{FC3718F3-0C7E-4854-B3D4-CA89040759F8}")
  virtual void ServeurSecondaireArrete(uint32_t ANumeroServeurSecondaire, int32_t AIdentConnexion) = 0;
  // ARelaye: the controller forwards the report on the server's behalf.
  virtual void ServeurSecondaireLance(uint32_t ANumeroServeurSecondaire, bool ARelaye, const String& ANomPosteHote,
                                      const std::vector<String>& AAdressesIPLocales) = 0;
  // The second argument is a connection here and a port in ServeurDonneesEnService. An integer
  // port passed by mistake would convert without an error.
  virtual void ServeurSecondaireEnService(uint32_t ANumeroServeurSecondaire, int32_t AIdentConnexion) = 0;
};
// ARelaye stands second in the launch entry, before the host name, and has no equivalent in the
// list for data servers.
QL_SERVICE_INVOCABLE(IServiceEtatServeurSecondaire,
  (ServeurSecondaireArrete, ANumeroServeurSecondaire, AIdentConnexion),
  (ServeurSecondaireLance, ANumeroServeurSecondaire, ARelaye, ANomPosteHote, AAdressesIPLocales),
  (ServeurSecondaireEnService, ANumeroServeurSecondaire, AIdentConnexion))

// Stop operations given this connection come from the controller itself;
// it counts only in-process.
inline constexpr int32_t IdentConnexionControleur = 2147483647;

// The product bases must copy a kind of data.
struct INotifieurCSBesoinSynchroUTIBaseProduit : IInterface {
  // The calls carry no argument: a receiver learns which kind of data has changed, not which
  // articles, and has to read that kind again. AjouterBesoin appends without looking for
  // duplicates, so a receiver should accept the same call twice in a row.
  QL_INTERFACE(INotifieurCSBesoinSynchroUTIBaseProduit, IInterface, "{669359C3-F0D9-49B0-AD1F-B0BCB71780FD}")
  virtual void SurBesoinSynchroUtilisateurs() = 0;
  // The groups come second here, but second in TypeGenreOperationSynchroBaseProduit is
  // GOSBP_AffectationUtilisateur. Match a need to its method by name, not by position.
  virtual void SurBesoinSynchroGroupeUtilisateurs() = 0;
  virtual void SurBesoinSynchroAffectationUtilisateur() = 0;
  virtual void SurBesoinSynchroFamille() = 0;
  virtual void SurBesoinSynchroSousFamille() = 0;
  virtual void SurBesoinSynchroRelationFamille() = 0;
};
// Entries without parameters hold the method name alone. A new kind of need takes an enumerator, a
// method above and an entry here.
QL_SERVICE_INVOCABLE(INotifieurCSBesoinSynchroUTIBaseProduit,
  (SurBesoinSynchroUtilisateurs), (SurBesoinSynchroGroupeUtilisateurs), (SurBesoinSynchroAffectationUtilisateur),
  (SurBesoinSynchroFamille), (SurBesoinSynchroSousFamille), (SurBesoinSynchroRelationFamille))

// Server states that live in memory only; AUtilisePar holds the 16 bytes of
// the launching interlocutor's identifier.
struct INotifieurCSModificationDonneesRAMUTI : IInterface {
  // Unlike the synchronisation needs, each call carries the server's number and its new state, so
  // a receiver can update its copy from the arguments. As the state is not stored, reading the
  // base again would not bring back a missed call.
  QL_INTERFACE(INotifieurCSModificationDonneesRAMUTI, IInterface, "{FCC3F918-EAC3-400E-BCF5-EBDC47F39E50}")
  virtual void SurModificationEtatServeurDonnees(uint32_t ANumeroServeurDonnees, TypeEtatServeur AEtat,
                                                 const TBytes& AUtilisePar) = 0;
  // The parameters have the same types as for a data server, so only the method name says which
  // kind of server the number designates. TBytes does not fix the length of AUtilisePar; keeping
  // to 16 bytes is up to the sender.
  virtual void SurModificationEtatServeurSecondaire(uint32_t ANumeroServeurSecondaire, TypeEtatServeur AEtat,
                                                    const TBytes& AUtilisePar) = 0;
};
QL_SERVICE_INVOCABLE(INotifieurCSModificationDonneesRAMUTI,
  (SurModificationEtatServeurDonnees, ANumeroServeurDonnees, AEtat, AUtilisePar),
  (SurModificationEtatServeurSecondaire, ANumeroServeurSecondaire, AEtat, AUtilisePar))

struct INotifieurCSChangementEtatServeursUTI : IInterface {
  // Says only that some server state changed. A receiver that needs the number and the state gets
  // them from INotifieurCSModificationDonneesRAMUTI.
  QL_INTERFACE(INotifieurCSChangementEtatServeursUTI, IInterface, "{358FF820-E4A8-4A5F-ADDC-2ECE02745CD2}")
  virtual void SurChangementEtatServeursUTI() = 0;
};
// With no argument to send, several changes close together give calls that a receiver cannot tell
// apart.
QL_SERVICE_INVOCABLE(INotifieurCSChangementEtatServeursUTI, (SurChangementEtatServeursUTI))

} // namespace Quorlin
