// The postal mail target: one letter per recipient, its country checked
// against the postage the service offers, rendered as a PDF kept in base64;
// the user is told what will be billed and what will not be sent, confirms,
// and a descendant sends.  After the sending, an XML record of each letter
// sent ("ObjMaileva") is built for the descendant to store.
#pragma once

#include "ui/printing/CibleRapportPDF.h"
#include "ui/printing/ListeCibleRapport.h"
#include "ui/printing/SourceImprimableCourrier.h"
#include "ui/printing/Type_RefusEnvoiVersMaileva.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Quorlin {

class TNoeudXml;

QL_RESSOURCE(CibleRapportMailEva, CibleRapportMailEva_RS_DoublonsNonAutorises, u"Doublons non autorisés")
QL_RESSOURCE(CibleRapportMailEva, RS_CreationFichiersEnCours, u"Création des fichiers en cours")
QL_RESSOURCE(CibleRapportMailEva, RS_EchecEnvoi, u"L'envoi via Maileva a échoué.")
QL_RESSOURCE(CibleRapportMailEva, RS_VerifierDestinataires,
             u"Veuillez vérifier que tous les destinataires ont une adresse postale complète et que l'archivage des "
             u"courriers et impressions est activé (Paramètres > Communication).")
QL_RESSOURCE(CibleRapportMailEva, RS_AucunCourrier, u"Aucun courrier à envoyer")
QL_RESSOURCE(CibleRapportMailEva, RS_AucunDestinataire,
             u"Il n'y a pas de destinataires pouvant être contactés par Maileva.")
QL_RESSOURCE(CibleRapportMailEva, RS_EnvoiPages,
             u"Vous allez envoyer <strong>%d</strong> pages par Maileva. Cet envoi sera facturé sur la base de "
             u"l'affranchissement %s.")
QL_RESSOURCE(CibleRapportMailEva, RS_EnvoiUnePage,
             u"Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera facturé sur la base de "
             u"l'affranchissement %s.")
QL_RESSOURCE(CibleRapportMailEva, RS_AvisPaysage,
             u"Certains documents sont au format paysage, Maileva ajoutera des pages porte adresses "
             u"<strong>facturées</strong> pour chaque document au format paysage.")
QL_RESSOURCE(CibleRapportMailEva, RS_ConfirmezEnvoi, u"<br />Confirmez-vous l'envoi ?")
QL_RESSOURCE(CibleRapportMailEva, RS_EnvoiParMaileva, u"Envoi par Maileva")
QL_RESSOURCE(CibleRapportMailEva, RS_RefusUn, u"<strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong>")
QL_RESSOURCE(CibleRapportMailEva, RS_RefusPlusieurs,
             u"<strong>Les courriers de %d destinataires ne seront pas envoyés :</strong>")
QL_RESSOURCE(CibleRapportMailEva, RS_PaysHorsAffranchissement, u"Pays hors affranchissements disponibles :")
QL_RESSOURCE(CibleRapportMailEva, RS_DejaEnvoyeUn,
             u"<strong>Attention un des courriers a déjà été envoyé récemment à Maileva :</strong>")
QL_RESSOURCE(CibleRapportMailEva, RS_DejaEnvoyesPlusieurs,
             u"<strong>Attention certains courriers (%0:d) ont déjà été envoyés récemment à Maileva :</strong>")

// Asked before a run whether a sending may take place.
struct IControleEnvoiMaileva : IInterface {
  QL_INTERFACE(IControleEnvoiMaileva, IInterface, "{5C1E2A7D-3B4F-4D2C-8E6A-9F0B1C2D3E4F}")
  // False when the sending may take place; AValeur and ATexte say why not.
  virtual bool Controler(int32_t& AValeur, String& ATexte) = 0;
};

// Each letter's PDF and the document it was made from, for the records.
using TypeFluxCourriers = TypeFluxDocuments;
// Letter identifier → its XML record.
using TypeCourriersEnvoyes = std::vector<std::pair<String, TBytes>>;

class TCibleRapportMailEva : public TImplemente<TCibleRapportPDF, ICibleAvecEnvoiDiffere> {
  QL_CLASSE(TCibleRapportMailEva, TCibleRapportPDF)
public:
  explicit TCibleRapportMailEva(TRapport* ARapport);
  ~TCibleRapportMailEva() override;

  // Copied into every recipient's postal fields.
  bool EnCouleur = false;
  bool RectoVerso = false;
  bool PND = false;
  TypeAffranchissementMailevaQuorlin Affranchissement = TypeAffranchissementMailevaQuorlin::AMQL_LETTRE_GRAND_COMPTE;
  bool AjusterAffranchissement = false;
  // The preview draws no address window.
  bool CadreAdresseMasque = false;

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  TSize GetTaillePageComplete() override;
  // Prepares, confirms and sends; true when the descendant's Envoyer did.
  bool Lancer() override;
  // The descendant's PDF settings (OptionsPDFMaileva) render the letters.
  TOptionsCiblePDF* OptionsPDF() const override;

  // What a descendant provides.
  virtual String GetIdentifiantPli(const TBytes& AFluxPDF, const TypeDestinataireMaileva& ADestinataire) = 0;
  virtual void SignalerRefus(const String& AIdentifiantPli, TypeRefusEnvoiVersMaileva ARaison) = 0;
  virtual void EnregistrerCourriersEnvoyes(const TypeCourriersEnvoyes& ACourriers) = 0;
  virtual bool Envoyer() = 0;
  virtual int32_t GetIdentifiantLettre(const TBytes& AFluxPDF) = 0;
  virtual String GetNomLettre(const TBytes& AFluxPDF) = 0;
  virtual TRef<IControleEnvoiMaileva> GetControleEnvoi() = 0;
  // True unless the check says the sending may not take place.
  virtual bool EnvoiPossible();
  virtual std::vector<TypeDestinataireImpressionCourrier> GetDestinatairesDejaEnvoyes() = 0;
  void EnvoyerDiffere(IProgression* AProgression) override = 0;
  // True hides the message that there is nothing to send.
  virtual bool MessageAucunCourrierMasque() { return false; }

  // The XML records of the letters sent, handed to EnregistrerCourriersEnvoyes.
  void CreerCourriersEnvoyes(const String& AUtilisateur, const TypeFluxCourriers& AFlux);
  // REM_Aucun for an empty country or one the postage serves.
  static TypeRefusEnvoiVersMaileva ControlerPays(const String& APays);
  static String GetChaineDestinatairesDejaEnvoyes(std::vector<TypeDestinataireImpressionCourrier> ADestinataires);
  String TexteRefus() const;
  // Appends the postal fields to AParent as child elements.
  static void SaveToXMLNode(const TypeDestinataireMaileva& ADestinataire, const TNoeudXml& AParent);
  // The record of one letter, UTF-8.
  static TBytes CreerCourrierXML(const String& AIdentifiantPli, int32_t AIdentifiantLettre, const String& ANomLettre,
                                 const String& ADateHeure, const String& AUtilisateur,
                                 const TypeDestinataireMaileva& ADestinataire, const String& APDFBase64);

  // Of the last run.
  const std::vector<TypeDestinataireImpressionCourrier>& Acceptes() const { return FAcceptes; }
  // By reason, in the order refused.
  const std::map<TypeRefusEnvoiVersMaileva, std::vector<TypeDestinataireImpressionCourrier>>& Refus() const {
    return FRefus;
  }
  // Recipient and its base64 PDF; empty between runs.
  const std::vector<std::pair<TypeDestinataireImpressionCourrier, String>>& Courriers() const { return FCourriers; }

protected:
  // Set by the descendant: the PDF settings of the rendering.
  std::unique_ptr<TOptionsCiblePDF> OptionsPDFMaileva;

private:
  void AjouterCourrier(const TypeDestinataireImpressionCourrier& ADestinataire, String ATexte);

  std::vector<TypeDestinataireImpressionCourrier> FAcceptes;
  std::map<TypeRefusEnvoiVersMaileva, std::vector<TypeDestinataireImpressionCourrier>> FRefus;
  std::vector<std::pair<TypeDestinataireImpressionCourrier, String>> FCourriers;
};

} // namespace Quorlin
