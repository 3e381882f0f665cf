// The entries of the local update service's journal: one event object per
// entry, kept as one XML element whose "metainfo" names the event's class
// and whose attributes hold its fields.  Each event builds its line of the
// journal.
#pragma once

#include "common/foundation/I_AdminJournalEvenement.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "serialisation/ObjetSerialisable.h"

#include <cstdint>

namespace Quorlin {

// In these texts a plain %s or %d takes the next argument, while %0:s or %1:s names its argument
// by position, counted from 0. A final group of S and D in a name gives the argument types in
// argument order: SSD is text, text, integer. Changing a placeholder's type or position means
// changing the matching Format call in GetTexteJournal, since the compiler does not compare the
// two.
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_NouvelleVersion_SS, u"%1:s – La nouvelle version %0:s est disponible.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ServeurOccupe_S,
             u"%s : Serveur surchargé - Le téléchargement a été différé car il n'est pas prioritaire.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_PlaceDisponibleInsuffisante_SSD,
             u"%s : Téléchargement annulé - La place disponible sur le lecteur %s est insuffisante (%d Mo restant)")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_FichierNonSigne_S, u"%s : Le fichier reçu n'est pas correctement signé.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_FinInstallation_SS, u"%0:s – Mise à jour réussie dans : %1:s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_DemInst_SS, u"%0:s – Demande d'installation via le produit %1:s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_DemInstReEntrante_SS,
             u"%0:s – Annulation demande d'installation via le produit %1:s (installation déjà en cours).")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_RelServNT_SS, u"Relancement du service Windows %s : %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_RelServNTImpossible_SD,
             u"Relancement du service Windows %s impossible (raison %d)")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_EchecRelServNT_SS, u"Echec du relancement du service Windows %s (%s)")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_OperationReussie, u"Opération effectuée avec succès")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_RaisonInconnue, u"raison inconnue")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_OperationTardive, u"L'opération tarde à être effectuée.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_StopNT_S, u"Arrêt du service Windows : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_EchecArretServNT_SS, u"Echec de l'arrêt du service Windows %s : %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_RelanProc_S, u"Relancement du processus %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_EffacTele_S, u"Le fichier d'installation suivant a été supprimé : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_PathProcessus_S, u"%s – Impossible de faire un open process.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_InstChang_S,
             u"%s – Installation annulée : lors de la demande d'installation le produit n'était pas dans la version actuelle.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_KillProc_S, u"%s – Arrêt du processus suite à un échec de fermeture.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_EchecKillProc_SD, u"%s – L'arrêt du processus a échoué : %d.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_DebutInst_SS, u"%s – Installation de la mise à jour dans : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ArretApp_S, u"%s – Demande d'arrêt de l'application.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrImp_D, u"Erreur lors de l'installation : Erreur %d.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrPre_S, u"Erreur du programme d'installation : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrInstCreatProc_D,
             u"Erreur lors de la création du processus de l'installation : %d.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErreurTeleIna_SS,
             u"Erreur inattendue lors du téléchargement de %s. Message d'erreur : %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_TimeOut, u"L'installation a échoué : délai dépassé.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_EnreProd_S, u"%s – Mise à jour automatique : premier référencement.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_EnreNouvInstProd_S,
             u"%s – Mise à jour automatique : nouveau référencement.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_EnreMajProd_S,
             u"%s – Mise à jour automatique : mise à jour du référencement.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrConnex_S,
             u"%s – Impossible de communiquer avec la mise à jour automatique.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrNamedPipe_SS, u"%0:s - processus : %1:s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrNamedPipeMess_S, u"Erreur de communication : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_DesactivationMaj_S,
             u"%s – Désactivation de la mise à jour automatique.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ActivationMajSilencieuse_SDS,
             u"%s – Activation de la mise à jour silencieuse à %d:%s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ActivationMaj_S, u"%s – Activation de la mise à jour automatique.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_MeillVers_SS, u"%s – Vérification de la version disponible : version %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_TraceInfo_SS,
             u"Le produit %s a interrogé le serveur de téléchargement. La réponse est : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_DossierInaccessible_SS,
             u"Le produit %0:s ne peut pas être mis à jour car le service de mise à jour ne parvient pas à écrire dans le "
             u"dossier %1:s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_RefusArret_SSS,
             u"%s - Refus d'installation pour raisons produits : %s dans le chemin %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_VersionExacte_SS, u"%s – La version %s a été trouvée.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_FinTele_S, u"%s – Téléchargement de la mise à jour réussi.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_DebTel_SS,
             u"%0:s – Démarrage du téléchargement de la mise à jour (%1:s).")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_Clean_S, u"Suppression de l'installation : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_PertInter, u"Pas de connexion internet.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_Fermeture, u"Fermeture du service de mise à jour.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_Demarrage, u"Démarrage de Mise à jour automatique.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ChangProx, u"Modification des paramètres de proxy http.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_InterOK, u"Connexion internet établie.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_DegradationProtocole, u"Échec de la communication en HTTPS, repli vers HTTP.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrTele_SS, u"%s – Echec du téléchargement de la mise à jour : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_TypeMimeInvalid_SSS,
             u"%s – Type MIME Invalide : %s  - Contenu de la réponse : %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrHttp_S, u"Erreur Téléchargement. Erreur http %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErreurConnectivite_D, u"Connexion internet impossible. Erreur http %d.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErreurConnectiviteV2, u"Connexion internet impossible. Erreur http \"%s\"")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_ErrSoapServeur_SS, u"%s – Erreur SOAP : %s.")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_LangueReussite_SS, u"Téléchargement réussi de %s vers %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_LangueEchecCode_SSS,
             u"Echec téléchargement de %s. Message d'erreur : %s (code %s)")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_LangueEchec_SS, u"Echec téléchargement de %s. Message d'erreur : %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_LangueErreur_S,
             u"Erreur inattendue lors du téléchargement de langues supplémentaires. Message d'erreur : %s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_CacheEchec_DSS,
             u"Echec étape %0:d utilisation du cache téléchargement de %1:s (%2:s)")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_CacheReussite_S, u"Réussite utilisation du cache téléchargement de %0:s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_MajeureEchec_SS, u"Echec installation %0:s (%1:s)")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_MajeureSucces_SS, u"Succès installation de %0:s (%1:s)")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_MajeureDemande_S,
             u"Demande d'installation de la nouvelle version majeure %0:s")
QL_RESSOURCE(EvenementsSvcMaj, EvenementsSvcMaj_RS_RangeAbsent,
             u"Téléchargement par range impossible, le header Content-Range est absent")

QL_ENUMERATION(TypeStatutRelancementServiceWindows, SRSW_Succes, SRSW_Echec, SRSW_Exception, SRSW_DemarrageLongEnCours)

// Belongs to TEvenementEchecServiceNT (named there too).
QL_ENUMERATION(TypeStatutEchecArretServiceWindows, SEASW_Echec, SEASW_Exception, SEASW_ArretLongEnCours)

// Common part of the service's events: each names its attributes once, in
// order, and the same list writes and reads them.
class TEvenementSvcMaj : public TImplemente<TObjetSerialisable, IEvenementJournal> {
  QL_OBJET_SERIALISABLE(TEvenementSvcMaj, TObjetSerialisable)
public:
  // The event classes inherit this constructor through the using line of their macro. The base
  // receives true whichever value the caller passes.
  explicit TEvenementSvcMaj(bool = true) : TImplemente(true) {}

  TRef<IMetaInfoClasse> GetMetaInfoClasse() override { return MetaInfo(); }
  // Shared by all the events of this header: a class supplies its attribute list through
  // DecrireAttributs and does not override the XML methods itself. Code placed in one direction
  // alone would break the match between the two.
  void EcrireDansXml(TNoeudXml AElement) override;
  void LireDepuisXml(TNoeudXml AElement) override;

  // Visits the attributes of an event, writing them into its element or
  // reading them from it.
  class TAttributs {
  public:
    // The direction is fixed for the life of the visitor, so one pass over a list either writes
    // every attribute or reads every one.
    TAttributs(TNoeudXml AElement, bool AEcriture) : FElement(std::move(AElement)), FEcriture(AEcriture) {}
    // The text is passed on without conversion, so numbers or codes kept this way come back
    // exactly as they were entered.
    void Chaine(const char16_t* ANom, String& AValeur);
    // A text that is not a number raises the conversion error.
    void Entier(const char16_t* ANom, int32_t& AValeur);
    // A text that is not a number reads as 0.
    void EntierOuZero(const char16_t* ANom, int32_t& AValeur);
    // Takes a bool field directly; the stored form is a word and not 0 or 1.
    void Booleen(const char16_t* ANom, bool& AValeur);
    // By value name; an unknown name reads as -1.
    template <class E> void Enumeration(const char16_t* ANom, int32_t& AValeur) {
      // E cannot be deduced from the arguments, so callers name it, as in
      // Enumeration<TypeStatutRelancementServiceWindows>. The field is an int32_t and not an E so
      // that it can hold the -1 of an unknown name.
      if (FEcriture) FElement.AffecterAttribut(ANom, InfoType<E>().NomValeur(AValeur));
      else AValeur = static_cast<int32_t>(InfoType<E>().ValeurDuNom(FElement.Attribut(ANom)));
    }

  private:
    TNoeudXml FElement;
    // True while writing, false while reading; each visiting method branches on it.
    bool FEcriture;
  };

protected:
  // Empty by default for the base alone. The macro below declares an override in every event
  // class, so each needs a definition in the source file, an empty one if it has no attributes, or
  // the program does not link.
  virtual void DecrireAttributs(TAttributs&) {}
};

// Every event class starts with this line.
#define QL_EVENEMENT_SVCMAJ(NomClasse)                                        \
  QL_OBJET_SERIALISABLE(NomClasse, TEvenementSvcMaj)                          \
public:                                                                       \
  using TEvenementSvcMaj::TEvenementSvcMaj;                                   \
  String GetTexteJournal() override;                                          \
                                                                              \
protected:                                                                    \
  void DecrireAttributs(TAttributs& A) override;                              \
                                                                              \
public:

// The macro ends with "public:", so the fields after it are public and can be filled directly by
// whoever creates the event. A field added to a class is neither saved nor restored until
// DecrireAttributs lists it too.
class TEvenementNouvelleVersion : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementNouvelleVersion) String FProduit, FVersion; };
class TEvenementServeurOccupe : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementServeurOccupe) String FProduit; };
// Three values are needed for a complete line: the product, the drive and the space left on that
// drive.
class TEvenementPlaceDisponibleInsuffisante : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementPlaceDisponibleInsuffisante)
  String FProduit;
  // In megabytes, since the journal text prints the number followed by "Mo". A byte count would
  // have to be divided before it is stored here.
  int32_t FPlaceLibre = 0;
  // Inserted as it stands after "sur le lecteur", so it should read as a drive name, for example
  // "C:".
  String FLecteur;
};
class TEvenementFichierNonSigne : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementFichierNonSigne) String FProduit; };
class TEvenementFinInstallation : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementFinInstallation) String FProduit, FChemin; };
class TEvenementDemInst : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementDemInst) String FProduit, FChemin; };
// A type separate from TEvenementDemInst and not a flag on it: this one reports that the request
// was dropped because an installation was already running.
class TEvenementDemInstReEntrante : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementDemInstReEntrante) String FProduit, FChemin; };
// The status decides which of the other fields count: FMessage for an exception, FRaisonArret for
// a plain failure, and neither for a success or a slow start. FServNT appears in every sentence.
class TEvenementRelServNT : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementRelServNT)
  String FServNT, FMessage;
  int32_t FStatut = 0;  // TypeStatutRelancementServiceWindows, -1 when unknown
  // 0 stands for no known reason and gives "raison inconnue"; another value is printed as a
  // number. It has no effect unless the status is SRSW_Echec.
  int32_t FRaisonArret = 0;
};
// Reports a stop in itself; a stop that failed or drags on is the business of
// TEvenementEchecServiceNT.
class TEvenementStopNT : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementStopNT) String FServNT; };
// Covers only stops that went wrong, so its status has no success value, unlike that of
// TEvenementRelServNT.
class TEvenementEchecServiceNT : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementEchecServiceNT)
  using TypeStatutEchecArretServiceWindows = ::Quorlin::TypeStatutEchecArretServiceWindows;
  // FMessage is displayed for SEASW_Exception alone. With the other statuses it is saved but
  // replaced in the line by a fixed text.
  String FServNT, FMessage;
  int32_t FStatut = 0;  // TypeStatutEchecArretServiceWindows, -1 when unknown
};
// Shares its single attribute, "processus", with TEvenementPathProcessus and TEvenementKillProc;
// the class chosen at creation determines which sentence the reader sees.
class TEvenementRelanProc : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementRelanProc) String FProcessus; };
class TEvenementEffacTele : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementEffacTele) String FChemin; };
class TEvenementPathProcessus : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementPathProcessus) String FProcessus; };
class TEvenementInstChang : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementInstChang) String FProduit; };
// For a process ended after it failed to close; if ending it fails as well,
// TEvenementEchecKillProc carries the exit code.
class TEvenementKillProc : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementKillProc) String FProcessus; };
class TEvenementEchecKillProc : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementEchecKillProc)
  String FProcessus;
  // Also the value after reading a code that is not a number, so 0 here does not prove that the
  // process returned 0.
  int32_t FExitCode = 0;
};
// The line shows the product and the target path. FParam is kept for whoever inspects the stored
// entry.
class TEvenementDebutInst : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementDebutInst)
  String FProduitTelecharge, FCheminInstalle, FParam;
};
class TEvenementArretApp : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementArretApp) String FNomApplication; };
// Holds a number, while TEvenementErrPre next to it holds a message: the sentence prints this one
// after "Erreur".
class TEvenementErrImp : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrImp) int32_t FErreurProc = 0; };
class TEvenementErrPre : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrPre) String FStringErreur; };
// For a failure to create the installer's process at all, as against TEvenementErrImp, which
// reports an error of the installation itself.
class TEvenementErrInstCreatProc : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrInstCreatProc) int32_t FCardinalErreur = 0; };
// FCheminExe is what was being downloaded and comes first in the sentence; FStringErreur follows
// as the error message.
class TEvenementErreurTeleIna : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErreurTeleIna) String FStringErreur, FCheminExe; };
// The delay is saved with the entry, but the sentence is the same for every value, so it must be
// read from the XML.
class TEvenementTimeOut : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementTimeOut) int32_t FTimeOut = 0; };
// First of three registration events with the same field. They stay separate classes because the
// class name is the only thing in an entry that tells them apart.
class TEvenementEnreProd : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementEnreProd) String FProduit; };
class TEvenementEnreNouvInstProd : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementEnreNouvInstProd) String FProduit; };
class TEvenementEnreMajProd : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementEnreMajProd) String FProduit; };
class TEvenementErrConnex : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrConnex) String FProduit; };
// Names the product and the process concerned, while TEvenementErrNamedPipeMess has just a message
// and fits where neither is known.
class TEvenementErrNamedPipe : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrNamedPipe) String FProduit, FProcessInfo; };
class TEvenementErrNamedPipeMess : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrNamedPipeMess) String FMessage; };
// One class for three outcomes: updates off, updates on, and silent updates at a fixed time. Which
// one is shown follows from the two flags.
class TEvenementChangOpt : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementChangOpt)
  String FProduit;
  // Being false by default, an event whose fields are left untouched reads as updates switched
  // off.
  bool FMajAuto = false;
  // Has an effect only while FMajAuto is true; it then decides whether FHoraire is shown.
  bool FHeureFixe = false;
  // A day runs from 0 to 1439: 0 is displayed as "0:00" and 1439 as "23:59".
  int32_t FHoraire = 0;  // minutes after midnight
};
class TEvenementMeillVers : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementMeillVers) String FVersion, FProduit; };
// Same two fields as TEvenementMeillVers and TEvenementVersionExacte, but here FVersion is worded
// as the server's reply and not as a version found.
class TEvenementTraceInfo : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementTraceInfo) String FProduit, FVersion; };
// Both values appear in the sentence, so the reader learns which folder the service could not
// write to and which product is held back by it.
class TEvenementDossierInaccessible : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementDossierInaccessible) String FProduit, FDossier; };
// FMessage is the reason given by the product and sits in the middle of the sentence, so a short
// phrase without a final full stop suits it best.
class TEvenementRefusArret : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementRefusArret) String FProduit, FMessage, FChemin; };
class TEvenementVersionExacte : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementVersionExacte) String FVersion, FProduit; };
class TEvenementFinTele : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementFinTele) String FProduit; };
// The address is shown in full in the journal line, not just stored.
class TEvenementDebTel : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementDebTel) String FProduit, FUrl; };
class TEvenementClean : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementClean) String FProduit; };
// This class and the five that follow have no fields: creating the object is enough, and the
// stored element needs nothing beyond its class name.
class TEvenementPertInter : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementPertInter) };
class TEvenementFermeture : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementFermeture) };
class TEvenementDemarrage : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementDemarrage) };
class TEvenementChangProx : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementChangProx) };
class TEvenementInterOK : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementInterOK) };
class TEvenementDegradationProtocole : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementDegradationProtocole) };
class TEvenementErrTele : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrTele) String FProduit, FMessage; };
// Keeps the type that was received and the body of the response, so that an unexpected page can be
// recognised from the journal.
class TEvenementTypeMimeInvalid : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementTypeMimeInvalid) String FProduit, FTypeMime, FMessage; };
// A text and not an integer, so a status that is not a plain number can be stored and read back.
class TEvenementErrHttp : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrHttp) String FStatus; };
// Adds a constructor that takes the code. An int32_t argument selects it, while a bool selects the
// inherited one and leaves the code at 0, so the code must not be passed as a bool.
class TEvenementErrConnecWinHttp : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttp)
  explicit TEvenementErrConnecWinHttp(int32_t ACodeErreur) : FCodeErreur(ACodeErreur) {}
  // Replaced by the constructor's argument when the event is created with a code, and by
  // "codeErreur" when it is read; that text must be a number.
  int32_t FCodeErreur = 0;
};
// For errors described in words. Entries of the numeric class above stay readable because both
// classes are registered.
class TEvenementErrConnecWinHttpV2 : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrConnecWinHttpV2) String FMessageErreurHttp; };
class TEvenementErrSoapServeur : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementErrSoapServeur) String FMessage, FProduit; };
// The kind decides which texts are used: address and file for 0, address and error, with the code
// if there is one, for 1, and the error alone for 2. Other kinds give an empty line.
class TEvenementTelechargementLangue : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementTelechargementLangue)
  int32_t FNatureEvenement = 0;  // 0 success, 1 failure, 2 unexpected error
  // FCodeHttp may stay empty, in which case the failure sentence omits the code. The other texts
  // are inserted without a test, so an empty one leaves a gap in the sentence.
  String FCodeHttp, FChaineErreur, FUrl, FFichier;
};
// Leaving FErreur empty is how the creator reports success; any text in it turns the line into a
// failure.
class TEvenementUtilisationCacheTelechargement : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementUtilisationCacheTelechargement)
  String FExeInstallation, FErreur;
  // The step reached when the error occurred. It is saved on success as well, though it is then
  // not displayed.
  int32_t FEtape = 0;
};
// Serves for the request, the success and the failure of one installation. Fill the product alone
// for a request, add FCheminInstall for a success, or add FErreur for a failure, which takes
// precedence over the path.
class TEvenementInstallationMajeure : public TEvenementSvcMaj {
  QL_EVENEMENT_SVCMAJ(TEvenementInstallationMajeure)
  String FProduitMajeur, FErreur, FCheminInstall;
};
// Reads and writes nothing.
class TEvenementRangeAbsent : public TEvenementSvcMaj { QL_EVENEMENT_SVCMAJ(TEvenementRangeAbsent) };

// Registers every event class, so that readers create them by name (done
// once, when the unit loads; callable again).
void DeclarerEvenementsSvcMaj();
// The classes, in declaration order.
const std::vector<const TClasseObjetSerialisable*>& ClassesEvenementsSvcMaj();

// Longest journal text read.
inline constexpr size_t TailleMaxJournalSvcMaj = 16u * 1024u * 1024u;

// The service's journal text as a document: no network, no DTD, at most
// TailleMaxJournalSvcMaj bytes of UTF-8.  EDomXmlLecture on a bad or
// oversized text.
TDocumentXml DocumentJournalSvcMaj(StringView ATexte);
// The event of one journal entry: nil without "metainfo"; a name that is
// not one of the service's event classes raises "Meta info inconnue "
// followed by the name, before anything is created.
TRef<IEvenementJournal> LireEvenementSvcMaj(const TNoeudXml& AElement);
// Every element of the document, at any depth, that carries "metainfo".
std::vector<TNoeudXml> ElementsEvenementsSvcMaj(const TDocumentXml& ADocument);

} // namespace Quorlin
