// The console's list of remote controllers: those it reaches over TCP by
// host and port rather than through the local sockets.  The list lives in
// the console's settings file, gives each entry an identifier for the run,
// and tells its subscribers of every addition, change and removal; the
// manager of the administered servers turns each entry into a link.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/reseau/Reseau.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

template <class T> struct IInvocateurMultiple;
struct IGestionTraitementDiffere;
struct IPersistanceParametresApplicatif;
class TNoeudXml;

QL_RESSOURCE(ListeServeursAdministresADistance, RS_ServeurADistanceIntrouvable,
             u"Serveur administré à distance introuvable")
QL_RESSOURCE(ListeServeursAdministresADistance, RS_ListeServeursNonEnregistree,
             u"La liste des serveurs administrés à distance n'a pas été enregistrée : le fichier de paramètres a "
             u"été modifié par un autre programme.")
QL_RESSOURCE(ListeServeursAdministresADistance, RS_EmpreinteDejaRetenue,
             u"Un autre certificat a déjà été retenu pour ce serveur.")

// One remote controller, copied by value.
struct TypeServeurAdministreADistance {
  // For this run only: a new GUID at each load or addition, never stored.
  String Identifiant;
  String AdresseServeur;
  uint16_t PortServeur = 0;
  String Nom;
  String Description;
  // Only read, stored and carried: nothing here or in the manager sets it.
  TypeAdresseSocket AdresseIPRetenue;
  // The controller's certificate as the administrator accepted it at the
  // first contact (its thumbprint); empty until then.
  String EmpreinteCertificat;
};

struct IAbonneListeServeursAdministresADistance : IInterface {
  QL_INTERFACE(IAbonneListeServeursAdministresADistance, IInterface, "{931D1BB9-C5FA-404F-97E6-6946C39A2DA5}")
  virtual void SurAjoutServeurAdministreADistance(const String& AIdentifiant) = 0;
  virtual void SurModificationServeurAdministreADistance(const String& AIdentifiant) = 0;
  virtual void SurSuppressionServeurAdministreADistance(const String& AIdentifiant) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneListeServeursAdministresADistance, (SurAjoutServeurAdministreADistance, AIdentifiant),
                     (SurModificationServeurAdministreADistance, AIdentifiant),
                     (SurSuppressionServeurAdministreADistance, AIdentifiant))

// Every change is saved before it is made in memory and told: a change the
// file did not take is not made (the error reaches the caller); errors of a
// subscriber reach the caller too, after the change.
struct IListeServeursAdministresADistance : IInterface {
  QL_INTERFACE(IListeServeursAdministresADistance, IInterface, "{375DB9FC-994A-450B-ABFD-84B831EA04AC}")
  virtual std::vector<TypeServeurAdministreADistance> GetServeurs() = 0;
  // Raises RS_ServeurADistanceIntrouvable for an identifier no entry has.
  virtual TypeServeurAdministreADistance GetServeur(const String& AIdentifiant) = 0;
  // Appended with a new identifier (the entry's own is ignored), which is
  // returned.
  virtual String AjouterServeur(const TypeServeurAdministreADistance& AServeur) = 0;
  // Labels change in place.  Another host (letter case aside) or port is
  // another controller: the entry is removed and the new one appended with
  // a new identifier, later, from the main loop; its certificate must be
  // accepted again.  Nothing for an unknown identifier.
  virtual void ModifierServeur(const String& AIdentifiant, const TypeServeurAdministreADistance& AServeur) = 0;
  // Saved and told even when no entry has the identifier.
  virtual void SupprimerServeur(const String& AIdentifiant) = 0;
  // On at start: the console works with these controllers alone.
  virtual bool GetActif() = 0;
  // Saved only when it changes; subscribers are not told.
  virtual void SetActif(bool AActif) = 0;
  virtual std::vector<uint16_t> GetPortsInterdits() = 0;
  virtual TRef<IInvocateurMultiple<IAbonneListeServeursAdministresADistance>> GetAbonnes() = 0;
  // Keeps the certificate the administrator accepted for the entry; an
  // entry that already holds another one keeps it (RS_EmpreinteDejaRetenue
  // is raised).  Raises RS_ServeurADistanceIntrouvable like GetServeur.
  virtual void RetenirEmpreinteCertificat(const String& AIdentifiant, const String& AEmpreinte) = 0;
  // The certificate kept replaced by another one, on the administrator's
  // word: only while the entry still holds AAncienne (else
  // RS_EmpreinteDejaRetenue is raised and nothing changes).
  virtual void RemplacerEmpreinteCertificat(const String& AIdentifiant, const String& AAncienne,
                                            const String& ANouvelle) = 0;
};

// Where the thumbprint of a remote controller's certificate is kept once the
// administrator trusted it.
struct IEpinglageCertificatServeur : IInterface {
  QL_INTERFACE(IEpinglageCertificatServeur, IInterface, "{5C2E8A71-3F4D-4B96-9E0A-7D1B6C3F2A58}")
  // The SHA-256 thumbprint pinned; empty when none.
  virtual TBytes LireEmpreinteCertificat() = 0;
  virtual void EpinglerEmpreinteCertificat(const TBytes& AEmpreinte) = 0;
  // The pin AAncienne replaced by ANouvelle; raises when the pin kept is
  // no longer AAncienne.
  virtual void RemplacerEmpreinteCertificat(const TBytes& AAncienne, const TBytes& ANouvelle) = 0;
};

// The pin of a remote controller kept in its entry of the stored list, by
// the entry's identifier.
class TEpinglageCertificatServeurADistance : public TImplemente<TObjetInterfacable, IEpinglageCertificatServeur> {
  QL_CLASSE(TEpinglageCertificatServeurADistance, TObjetInterfacable)
public:
  TEpinglageCertificatServeurADistance(IListeServeursAdministresADistance* AListe, const String& AIdentifiant)
      : FListe(AListe), FIdentifiant(AIdentifiant) {}
  // Empty when the entry is gone or holds none.
  TBytes LireEmpreinteCertificat() override;
  void EpinglerEmpreinteCertificat(const TBytes& AEmpreinte) override;
  void RemplacerEmpreinteCertificat(const TBytes& AAncienne, const TBytes& ANouvelle) override;

private:
  TRef<IListeServeursAdministresADistance> FListe;
  String FIdentifiant;
};

// The stored form, apart from any file.  The element's entries in document
// order, each with a new identifier; an entry whose port is not 1 to 65535,
// whose family is not a number or whose address does not read for its
// family is left out and counted.
struct TypeLectureListeServeursADistance {
  bool Actif = false;
  // The element said whether the list is on ("ACTIVE" present).
  bool ActifEnregistre = false;
  std::vector<TypeServeurAdministreADistance> Serveurs;
  int32_t EntreesIllisibles = 0;
};
TypeLectureListeServeursADistance LireListeServeursADistance(const TNoeudXml& AElement);
// Fills the (empty) element with "ACTIVE" then "SERVEURS".
void EcrireListeServeursADistance(TNoeudXml& AElement, bool AActif,
                                  const std::vector<TypeServeurAdministreADistance>& AServeurs);

inline constexpr const char16_t* NomElementListeServeursADistance = u"LISTESERVEURSADMINADISTANCE";

class TListeServeursAdministresADistance
    : public TImplemente<TObjetInterfacable, IListeServeursAdministresADistance> {
  QL_CLASSE(TListeServeursAdministresADistance, TObjetInterfacable)
public:
  // Loads the list; the file is written again when an entry was left out.
  // Any other failure of the load reaches the caller.  AGestionTraitementDiffere
  // may be nil where no entry ever changes host or port.
  TListeServeursAdministresADistance(IPersistanceParametresApplicatif* APersistance,
                                     IGestionTraitementDiffere* AGestionTraitementDiffere,
                                     std::vector<uint16_t> APortsInterdits);
  ~TListeServeursAdministresADistance() override;

  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return FServeurs; }
  TypeServeurAdministreADistance GetServeur(const String& AIdentifiant) override;
  String AjouterServeur(const TypeServeurAdministreADistance& AServeur) override;
  void ModifierServeur(const String& AIdentifiant, const TypeServeurAdministreADistance& AServeur) override;
  void SupprimerServeur(const String& AIdentifiant) override;
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override;
  std::vector<uint16_t> GetPortsInterdits() override { return FPortsInterdits; }
  TRef<IInvocateurMultiple<IAbonneListeServeursAdministresADistance>> GetAbonnes() override;
  void RetenirEmpreinteCertificat(const String& AIdentifiant, const String& AEmpreinte) override;
  // Whether the list is on was ever saved (by this console or another):
  // false on a console's first start.
  bool ActifEnregistre() const { return FActifEnregistre; }
  void RemplacerEmpreinteCertificat(const String& AIdentifiant, const String& AAncienne,
                                    const String& ANouvelle) override;

private:
  void Charger();
  // Writes that state to the file; on failure the document is given the
  // state in memory back and the error raised.
  void Enregistrer(bool AActif, const std::vector<TypeServeurAdministreADistance>& AServeurs);
  void EcrireElement(bool AActif, const std::vector<TypeServeurAdministreADistance>& AServeurs);
  std::vector<TypeServeurAdministreADistance>::iterator Chercher(const String& AIdentifiant);
  IAbonneListeServeursAdministresADistance* Abonnes();

  TRef<IPersistanceParametresApplicatif> FPersistance;
  std::vector<TypeServeurAdministreADistance> FServeurs;
  bool FActif = false;
  bool FActifEnregistre = false;
  std::vector<uint16_t> FPortsInterdits;
  TRef<IInvocateurMultiple<IAbonneListeServeursAdministresADistance>> FAbonnes;
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
};

} // namespace Quorlin
