// A batch of HTML mails composed together and sent in one call: the batch
// names their boundaries and Message-IDs, has them converted to mail texts
// by the converter of the sending parameters and hands those to the method.
#pragma once

#include "mail/settings/CourrierHtml.h"
#include "mail/smtp/MethodeEnvoiEMail.h"

#include <memory>
#include <type_traits>

namespace Quorlin {

QL_RESSOURCE(EnvoiCourriersHtml, RS_ReentranceEnvoi, u"Erreur interne (réentrance)")
QL_RESSOURCE(EnvoiCourriersHtml, RS_AucunCourrierAEnvoyer, u"Il n'y a aucun courrier électronique à envoyer.")
QL_RESSOURCE(EnvoiCourriersHtml, RS_EnvoiHorsQuorlinAnnule,
             u"L'envoi de courriers électroniques à des adresses hors Quorlin a été annulé.")

using TListeCourriersHtml = std::vector<TCourrierHtml*>;

// Turns HTML mails into the texts the SMTP client sends, one per mail.
struct IConvertisseurEMail : IInterface {
  QL_INTERFACE(IConvertisseurEMail, IInterface, "{66B23102-31BF-47B3-9B2F-9743944DCC2B}")
  virtual TypeCourriersSmtp Convertir(const TListeCourriersHtml& ACourriers,
                                      const TypeNomEtAdresseEMail& AExpediteurImpose) = 0;
};

// May veto a batch as a whole.  The list is borrowed for one check.
struct IProtectionEnvoi : IInterface {
  QL_INTERFACE(IProtectionEnvoi, IInterface, "{4135A525-A2B4-4F97-949E-576D42896ECA}")
  virtual void SetCourriers(const TListeCourriersHtml& ACourriers) = 0;
  virtual bool EnvoiAutorise() = 0;
};

struct TypeParametresEmail {
  TRef<IMethodeEnvoiEMail> MethodeEnvoiEMail;
  TRef<IConvertisseurEMail> ConvertisseurEMail;
  TRef<IProtectionEnvoi> ProtectionEnvoi;

  bool ParametresIncomplets() const { return !MethodeEnvoiEMail || !MethodeEnvoiEMail->PeutEnvoyer(); }
  void VerifierParametresComplets() const {
    if (ParametresIncomplets()) throw Exception(Res(RS_ParametresEnvoiIncomplets));
  }
};

class TEnvoiCourriersHtml {
public:
  TEnvoiCourriersHtml(const String& ANomGeneriqueProduit, const String& ANomProduitEtVersion,
                      bool AInhiberCopieCourrier);
  TEnvoiCourriersHtml(const TEnvoiCourriersHtml&) = delete;
  TEnvoiCourriersHtml& operator=(const TEnvoiCourriersHtml&) = delete;
  // A batch built on the stack handed to the background sender.
  TEnvoiCourriersHtml(TEnvoiCourriersHtml&&) = default;

  // A new mail owned by the batch, for the caller to fill.
  template <class T = TCourrierHtml> T* AjouterCourrier() {
    static_assert(std::is_base_of_v<TCourrierHtml, T>);
    const String n = NumeroSuivant();
    auto courrier = std::make_unique<T>(u"NouvelleSection" + FPartieVariable + n);
    Nommer(*courrier, n);
    T* r = courrier.get();
    FCourriers.push_back(std::move(courrier));
    return r;
  }
  int32_t NombreCourriersHtml() const { return static_cast<int32_t>(FCourriers.size()); }

  // Once per batch; conversion and sending errors reach the caller.
  TRef<IResultat> EnvoyerTout(const TypeParametresEmail& AParametres, bool APourTest, TCustomTraceur* ATraceur,
                              bool APrioritaire, ICallbackEMail* ACallback);

  String IdentifiantEnvoi;

private:
  String NumeroSuivant() const;
  void Nommer(TCourrierHtml& ACourrier, const String& ANumero) const;

  std::vector<std::unique_ptr<TCourrierHtml>> FCourriers;
  String FPartieVariable;
  String FNomMailer;
  String FSuffixeMessageId;
  TRef<IMethodeEnvoiEMail> FMethodeEnvoiEMail;
  bool FInhiberCopieCourrier;
};

} // namespace Quorlin
