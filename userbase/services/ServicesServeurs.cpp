/*
 * Maintains data-server models, secondary servers and the database name of a data server. Methods
 * test a management right first, either the general one or the one for a given server, and changes
 * then alter a copy of the record and write it back whole. Building a model from a data server
 * creates the model first and then replays the server's assignments through the assignment
 * service, and deleting a model undoes this in reverse. For secondary servers, one private method
 * handles creation and one template handles the updates, so that the checks are written once.
 */
#include "userbase/services/ServicesServeurs.h"

#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

// Registration names the right as a whole; the methods then ask it a narrower question, such as
// PeutGererServeurs or PeutGererServeurSecondaire for one number.
QL_ENREGISTRER_SERVICE_UTI(TServiceModeleServeurDonnees, IServiceModeleServeurDonnees, {IDroitGestionServeur::IID}, {})
QL_ENREGISTRER_SERVICE_UTI(TServiceServeurSecondaire, IServiceServeurSecondaire, {IDroitGestionServeur::IID},
                           {{u"SupprimerTableau", {IDroitGestionServeur::IID}, true}})
QL_ENREGISTRER_SERVICE_UTI(TServiceServeurDonneesAsync, IServiceServeurDonneesAsync, {IDroitGestionServeur::IID}, {})

// --- models ---------------------------------------------------------------------------------------

void TServiceModeleServeurDonnees::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceModeleServeurDonnees>([this](TInfoServiceInvocableAuto* AInfo) {
    TXiModeleServeurDonnees* modeles = FBaseXiUTI->ModeleServeurDonnees();
    DefinirSerialisateurNumero(AInfo, u"Creer", u"ANumeroCree", modeles);
    // Both methods carry numbers from two different tables: the source is a data server, the
    // result a model. Swapping the tables would tie a number to the wrong kind of record.
    for (const char16_t* methode : {u"CreerDepuisServeurDonnees", u"CreerDepuisServeurDonneesEtNom"}) {
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroServeurDonnees", FBaseXiUTI->ServeurDonnees());
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroCree", modeles);
    }
    DefinirSerialisateurNumero(AInfo, u"Supprimer", u"ANumeroModeleServeurDonnees", modeles);
  });
}

// Asks for the general right over servers, as a model is not tied to one server that could be
// asked about.
void TServiceModeleServeurDonnees::VerifierDroitServeurs() {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurs());
}

// Turns a missing data server into a typed result, TResultatBaseArticleInexistant, carried by an
// EResultat. The record read is dropped, as only its existence counts.
void TServiceModeleServeurDonnees::VerifierServeurDonneesExiste(uint32_t ANumeroServeurDonnees) {
  TypeServeurDonnees serveur;
  if (!FBaseXiUTI->ServeurDonnees()->TryGetArticle(ANumeroServeurDonnees, serveur))
    throw EResultat(TRef<IErreur>(Nouveau<TResultatBaseArticleInexistant>()).Get());
}

// Creates a model without assignments, the name being stored as received.
// CreerDepuisServeurDonneesEtNom also uses it as its first step.
void TServiceModeleServeurDonnees::Creer(const String& ANom, uint32_t& ANumeroCree) {
  VerifierDroitServeurs();
  TXiModeleServeurDonnees* modeles = FBaseXiUTI->ModeleServeurDonnees();
  TypeModeleServeurDonnees modele;
  modeles->InitialiserNouvelArticle(&modele);
  modele.NomModeleServeurDonnees = ANom;
  ANumeroCree = modeles->CreerArticle(modele);
}

void TServiceModeleServeurDonnees::CreerDepuisServeurDonnees(uint32_t ANumeroServeurDonnees, uint32_t& ANumeroCree) {
  VerifierDroitServeurs();
  // Cleared before the existence check, so that an unknown server leaves 0 in the caller's
  // variable and not an older number.
  ANumeroCree = 0;
  // Needed here although the method called below repeats it, because the system name is read from
  // the server while that call's arguments are being built.
  VerifierServeurDonneesExiste(ANumeroServeurDonnees);
  // For a server whose system name is SRV1, the model is named "Modèle SRV1".
  CreerDepuisServeurDonneesEtNom(
      ANumeroServeurDonnees,
      Res(RS_Modele) + u" " + FBaseXiUTI->ServeurDonnees()->Get(ANumeroServeurDonnees).NomSysteme, ANumeroCree);
}

void TServiceModeleServeurDonnees::CreerDepuisServeurDonneesEtNom(uint32_t ANumeroServeurDonnees, const String& ANom,
                                                                  uint32_t& ANumeroCree) {
  VerifierDroitServeurs();
  ANumeroCree = 0;
  // Must precede Creer: otherwise an unknown server number would leave behind a model with no
  // assignments.
  VerifierServeurDonneesExiste(ANumeroServeurDonnees);
  Creer(ANom, ANumeroCree);
  // Assignments are added through their service and not written straight to the table, so the
  // service's own handling applies to each.
  TRef<IServiceModeleAffectationUtilisateur> affectationsModele = Supports<IServiceModeleAffectationUtilisateur>(
      FBaseXiUTI->GetService(IServiceModeleAffectationUtilisateur::IID));
  TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
  // Each assignment of the server gives one of the model, with the same user and group. If server
  // 3 holds user 5 in group 2 and user 7 in group 2, model 12 receives the calls (12, 5, 2) and
  // (12, 7, 2). A server without assignments gives an empty model.
  for (uint32_t numero : affectations->NumerosParServeurDonnees(ANumeroServeurDonnees)) {
    const TypeAffectationUtilisateur a = affectations->Get(numero);
    // Receives the number of the new assignment, which the signature requires but the copy has no
    // use for.
    uint32_t copie = 0;
    affectationsModele->AffecterUtilisateurAuGroupe(ANumeroCree, a.NumeroUtilisateur, a.NumeroGroupeUtilisateurs,
                                                    copie);
  }
}

void TServiceModeleServeurDonnees::Supprimer(uint32_t ANumeroModeleServeurDonnees) {
  VerifierDroitServeurs();
  TXiModeleServeurDonnees* modeles = FBaseXiUTI->ModeleServeurDonnees();
  VerifierSuppressionAutorisee(modeles, ANumeroModeleServeurDonnees);
  modeles->Get(ANumeroModeleServeurDonnees);
  // The numbers are held in a local list, so deleting assignments in the loop below does not
  // disturb what is being walked through.
  const std::vector<uint32_t> affectations =
      FBaseXiUTI->ModeleAffectationUtilisateur()->GetIdentsParModeleServeurDonnees(ANumeroModeleServeurDonnees);
  // The assignment service is requested just when there is something to delete; an empty model
  // goes straight to its own removal.
  if (!affectations.empty()) {
    TRef<IServiceModeleAffectationUtilisateur> service = Supports<IServiceModeleAffectationUtilisateur>(
        FBaseXiUTI->GetService(IServiceModeleAffectationUtilisateur::IID));
    for (uint32_t numero : affectations) service->Supprimer(numero);
  }
  // Comes after the assignments, so that none is left naming a deleted model. If deleting one of
  // them raises, this line is not reached and the model remains.
  modeles->SupprimerArticle(ANumeroModeleServeurDonnees);
}

// --- secondary servers ----------------------------------------------------------------------------

void TServiceServeurSecondaire::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceServeurSecondaire>([this](TInfoServiceInvocableAuto* AInfo) {
    TXiServeurSecondaire* secondaires = FBaseXiUTI->ServeurSecondaire();
    // ANumeroCree is a secondary server, while ANumeroServeurDonnees is the data server it belongs
    // to, hence the two tables.
    for (const char16_t* methode : {u"Creer", u"CreerAvecGUID"}) {
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroServeurDonnees", FBaseXiUTI->ServeurDonnees());
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroCree", secondaires);
    }
    // These methods share one parameter name, so one loop covers them. The definitions below
    // shorten it to N, but the string follows the full name in the class declaration. A new update
    // method has to be added to this list.
    for (const char16_t* methode :
         {u"ModifierNomPublie", u"ModifierAdresseIpEcouteDonnees", u"ModifierPortTcpEcouteDonnees",
          u"ModifierAdresseIpEcouteAdminDonnees", u"ModifierPortTcpEcouteAdminDonnees", u"ModifierChiffre",
          u"ModifierRacine", u"ModifierAdressesIpLocalesDonnees", u"ModifierNomMachineLocaleDonnees",
          u"ModifierUrlPubliqueDonnees", u"ModifierPortTcpPublicDonnees", u"SupprimerAssociationPosteHote",
          u"Supprimer"})
      DefinirSerialisateurNumero(AInfo, methode, u"ANumeroServeurSecondaire", secondaires);
    DefinirSerialisateurNumero(AInfo, u"SupprimerTableau", u"ATableauServeursSecondaires.Elements", secondaires);
  });
}

// Shared by both creation methods, which test the right before calling; this method does not.
void TServiceServeurSecondaire::CreerServeur(uint32_t ANumeroServeurDonnees, const String& AGUID,
                                             TypeGenreServeurSecondaire AGenre, const String& ANomPublie,
                                             const String& ARacine, uint32_t& ANumeroCree) {
  TXiServeurSecondaire* secondaires = FBaseXiUTI->ServeurSecondaire();
  TypeServeurSecondaire s;
  secondaires->InitialiserNouvelArticle(&s);
  s.GUID = AGUID;
  // With an empty AGUID, the first pass generates a value, and the loop goes on while
  // NumeroParGUID finds it already in use, 0 meaning that it is free. With a given AGUID both
  // conditions are false at once, so it is stored unchanged and without a lookup.
  while (s.GUID.empty() || (AGUID.empty() && secondaires->NumeroParGUID(s.GUID) != 0))
    s.GUID = TGUID::Nouveau().EnChaine();
  s.NumeroServeurDonnees = ANumeroServeurDonnees;
  s.Genre = AGenre;
  s.NomPublie = ANomPublie;
  // These three settings are imposed after the initialisation; the other publication parameters
  // keep what InitialiserNouvelArticle gave them.
  s.ParametresPublication.Chiffre = false;
  s.ParametresPublication.PortTcpEcoute = PortEcouteServeurSecondaireParDefaut;
  s.ParametresPublication.Racine = ARacine;
  ANumeroCree = secondaires->CreerArticle(s);
}

void TServiceServeurSecondaire::Creer(uint32_t ANumeroServeurDonnees, TypeGenreServeurSecondaire AGenre,
                                      const String& ANomPublie, const String& ARacine, uint32_t& ANumeroCree) {
  // The general right is tested, since there is no secondary server number yet to ask about;
  // updates and deletion test the right for the number concerned.
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurs());
  // The empty GUID is what asks CreerServeur to generate one.
  CreerServeur(ANumeroServeurDonnees, String(), AGenre, ANomPublie, ARacine, ANumeroCree);
}

void TServiceServeurSecondaire::CreerAvecGUID(uint32_t ANumeroServeurDonnees, const String& AGUID,
                                              TypeGenreServeurSecondaire AGenre, const String& ANomPublie,
                                              const String& ARacine, uint32_t& ANumeroCree) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurs());
  // An empty AGUID is not refused: it leads to a generated one, exactly as with Creer.
  CreerServeur(ANumeroServeurDonnees, AGUID, AGenre, ANomPublie, ARacine, ANumeroCree);
}

// Gives every update the same sequence: right over this server, permission to change the record,
// read, change, write. AChangement receives a copy, so if it raises, nothing is stored;
// SupprimerAssociationPosteHote relies on this. As the template is defined here and not in the
// header, it can serve the methods of this file alone.
template <class F> void TServiceServeurSecondaire::ModifierServeur(uint32_t ANumeroServeurSecondaire, F&& AChangement) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurSecondaire(ANumeroServeurSecondaire));
  TXiServeurSecondaire* secondaires = FBaseXiUTI->ServeurSecondaire();
  VerifierModificationAutorisee(secondaires, ANumeroServeurSecondaire);
  TypeServeurSecondaire s = secondaires->Get(ANumeroServeurSecondaire);
  AChangement(s);
  secondaires->ModifierArticle(ANumeroServeurSecondaire, s);
}

void TServiceServeurSecondaire::ModifierNomPublie(uint32_t N, const String& ANomPublie) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.NomPublie = ANomPublie; });
}
void TServiceServeurSecondaire::ModifierAdresseIpEcouteDonnees(uint32_t N, const String& AAdresseIp) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.AdresseIPEcoute = AAdresseIp; });
}
// Sets the listening port for data, which creation has set to the default of 80. The
// administration and public ports are separate fields with their own methods.
void TServiceServeurSecondaire::ModifierPortTcpEcouteDonnees(uint32_t N, uint16_t APort) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.PortTcpEcoute = APort; });
}
void TServiceServeurSecondaire::ModifierAdresseIpEcouteAdminDonnees(uint32_t N, const String& AAdresseIp) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.AdresseIPEcouteAdmin = AAdresseIp; });
}
// The field is named PortTcpAdmin, without the "Ecoute" found in the method name and in
// AdresseIPEcouteAdmin.
void TServiceServeurSecondaire::ModifierPortTcpEcouteAdminDonnees(uint32_t N, uint16_t APort) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.PortTcpAdmin = APort; });
}
void TServiceServeurSecondaire::ModifierChiffre(uint32_t N, bool AChiffre) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.Chiffre = AChiffre; });
}
void TServiceServeurSecondaire::ModifierRacine(uint32_t N, const String& ARacine) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.Racine = ARacine; });
}
// Replaces the whole list and does not add to it: with two addresses stored, passing one new
// address leaves just that one.
void TServiceServeurSecondaire::ModifierAdressesIpLocalesDonnees(uint32_t N, const std::vector<String>& AAdressesIp) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.AdressesIPLocale = AAdressesIp; });
}
void TServiceServeurSecondaire::ModifierNomMachineLocaleDonnees(uint32_t N, const String& ANomMachine) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.NomMachineLocal = ANomMachine; });
}
// Goes through SetAdressePublique where the neighbouring methods assign a field; a plain
// assignment would skip the normalisation of the URL.
void TServiceServeurSecondaire::ModifierUrlPubliqueDonnees(uint32_t N, const String& AUrl) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.SetAdressePublique(AUrl); });
}
void TServiceServeurSecondaire::ModifierPortTcpPublicDonnees(uint32_t N, uint16_t APort) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) { s.ParametresPublication.PortTcpPublic = APort; });
}

// The host is described by two fields, the local addresses and the local machine name, and both
// are emptied in one write so that neither survives alone.
void TServiceServeurSecondaire::SupprimerAssociationPosteHote(uint32_t N) {
  ModifierServeur(N, [&](TypeServeurSecondaire& s) {
    // Tested inside the change, on the record just read. Any state other than stopped raises, and
    // ModifierServeur then never reaches its write.
    if (s.Etat != TypeEtatServeur::ES_Arrete) throw Exception(Res(RS_SupprimerAssociationPublicationNonArretee));
    s.ParametresPublication.AdressesIPLocale.clear();
    s.ParametresPublication.NomMachineLocal.clear();
  });
}

void TServiceServeurSecondaire::Supprimer(uint32_t ANumeroServeurSecondaire) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurSecondaire(ANumeroServeurSecondaire));
  TXiServeurSecondaire* secondaires = FBaseXiUTI->ServeurSecondaire();
  VerifierSuppressionAutorisee(secondaires, ANumeroServeurSecondaire);
  // Requires the stopped state itself, so a server in any other state is refused, not just one
  // that is running.
  if (secondaires->Get(ANumeroServeurSecondaire).Etat != TypeEtatServeur::ES_Arrete)
    throw Exception(Res(RS_SuppressionPublicationUtilisee));
  secondaires->SupprimerArticle(ANumeroServeurSecondaire);
}

// Each number goes through Supprimer with its own checks. For {4, 5, 6} with 5 not stopped, 4 and
// 6 are deleted and 5 is journalled. The method returns nothing, so a caller who needs to know
// what remains has to read the servers again.
void TServiceServeurSecondaire::SupprimerTableau(const std::vector<uint32_t>& ATableauServeursSecondaires) {
  // Tests just that the right is present; whether it covers a given server is decided in
  // Supprimer, number by number.
  VerifierDroitPresent<IDroitGestionServeur>();
  SupprimerChacunJournalise(FBaseXiUTI, FJournal.Get(), ATableauServeursSecondaires,
                            u"IServiceServeurSecondaire.SupprimerTableau", [&](uint32_t N) { Supprimer(N); });
}

// --- data servers, asynchronous -------------------------------------------------------------------

void TServiceServeurDonneesAsync::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceServeurDonneesAsync>(
      [this](TInfoServiceInvocableAuto* AInfo) {
        // The new database name is plain text, so the server number is the one parameter tied to a
        // table.
        DefinirSerialisateurNumero(AInfo, u"ModifierNomBaseAssociee", u"ANumeroServeurDonnees",
                                   FBaseXiUTI->ServeurDonnees());
      },
      true);
}

// Tests the right for this very data server, not the general one. The name goes into FichierBase
// as received, and the rest of the record is written back as it was read.
void TServiceServeurDonneesAsync::ModifierNomBaseAssociee(uint32_t ANumeroServeurDonnees, const String& ANomBase) {
  VerifierDroit(GetDroit<IDroitGestionServeur>()->PeutGererServeurDonnees(ANumeroServeurDonnees));
  TXiServeurDonnees* serveurs = FBaseXiUTI->ServeurDonnees();
  VerifierModificationAutorisee(serveurs, ANumeroServeurDonnees);
  TypeServeurDonnees s = serveurs->Get(ANumeroServeurDonnees);
  s.FichierBase = ANomBase;
  serveurs->ModifierArticle(ANumeroServeurDonnees, s);
}

} // namespace Quorlin
