// The sending chain: for given SMTP parameters, the method that sends, the
// converter that turns HTML mails into SMTP texts and, for accounts of the
// protected domains, the protection that refuses a batch addressed outside
// them.
#pragma once

#include "mail/smtp/EnvoiCourriersHtml.h"

namespace Quorlin {

QL_RESSOURCE(GestionnaireMethodeEnvoiEMail, RS_NomViaNom_SS, u"%0:s via %1:s")

struct IInstanciateurConvertisseurEMail : IInterface {
  QL_INTERFACE(IInstanciateurConvertisseurEMail, IInterface, "{3C78306B-520B-4703-A6D7-EA2EC810B67A}")
  virtual void CreerConvertisseur(TRef<IConvertisseurEMail>& AConvertisseur, const TypeParametresSmtp& AParametres) = 0;
};

struct IInstanciateurProtectionEnvoi : IInterface {
  QL_INTERFACE(IInstanciateurProtectionEnvoi, IInterface, "{B79481BC-0DC8-4429-8B27-AAD687BCB41E}")
  // Leaves AProtection untouched when no protection applies.
  virtual void CreerProtectionSiNecessaire(TRef<IProtectionEnvoi>& AProtection,
                                           const TypeParametresSmtp& AParametres) = 0;
};

struct IGestionnaireMethodeEnvoiEMail : IInterface {
  QL_INTERFACE(IGestionnaireMethodeEnvoiEMail, IInterface, "{958CE568-CB88-40A3-9083-663F9615BDC1}")
  // The first constructor that applies builds it; untouched when none does.
  virtual void GetMethodeEnvoiEMail(TRef<IMethodeEnvoiEMail>& AMethode, const TypeParametresSmtp& AParametres) = 0;
  virtual void GetConvertisseurEMail(TRef<IConvertisseurEMail>& AConvertisseur,
                                     const TypeParametresSmtp& AParametres) = 0;
  virtual void GetProtectionEnvoi(TRef<IProtectionEnvoi>& AProtection, const TypeParametresSmtp& AParametres) = 0;
  virtual void AjouterConstructeur(IConstructeurMethodeEnvoiEMail* AConstructeur) = 0;
};

class TGestionnaireMethodeEnvoiEMail : public TImplemente<TObjetInterfacable, IGestionnaireMethodeEnvoiEMail> {
  QL_CLASSE(TGestionnaireMethodeEnvoiEMail, TObjetInterfacable)
public:
  // AProtection may be nil.
  TGestionnaireMethodeEnvoiEMail(IInstanciateurConvertisseurEMail* AConvertisseur,
                                 IInstanciateurProtectionEnvoi* AProtection);
  void GetMethodeEnvoiEMail(TRef<IMethodeEnvoiEMail>& AMethode, const TypeParametresSmtp& AParametres) override;
  void GetConvertisseurEMail(TRef<IConvertisseurEMail>& AConvertisseur,
                             const TypeParametresSmtp& AParametres) override;
  void GetProtectionEnvoi(TRef<IProtectionEnvoi>& AProtection, const TypeParametresSmtp& AParametres) override;
  void AjouterConstructeur(IConstructeurMethodeEnvoiEMail* AConstructeur) override;

private:
  std::vector<TRef<IConstructeurMethodeEnvoiEMail>> FConstructeurs;
  TRef<IInstanciateurConvertisseurEMail> FInstanciateurConvertisseur;
  TRef<IInstanciateurProtectionEnvoi> FInstanciateurProtection;
};

class TInstanciateurConvertisseurStandard
    : public TImplemente<TObjetInterfacable, IInstanciateurConvertisseurEMail> {
  QL_CLASSE(TInstanciateurConvertisseurStandard, TObjetInterfacable)
public:
  void CreerConvertisseur(TRef<IConvertisseurEMail>& AConvertisseur, const TypeParametresSmtp& AParametres) override;
};

class TConvertisseurEMail : public TImplemente<TObjetInterfacable, IConvertisseurEMail> {
  QL_CLASSE(TConvertisseurEMail, TObjetInterfacable)
public:
  explicit TConvertisseurEMail(const TypeParametresSmtp& AParametres) : FParametres(AParametres) {}
  // One date for the whole batch; each mail's MIME content is dropped as
  // soon as its text is made.
  TypeCourriersSmtp Convertir(const TListeCourriersHtml& ACourriers,
                              const TypeNomEtAdresseEMail& AExpediteurImpose) override;

private:
  TypeParametresSmtp FParametres;
};

// A mail domain and its sub-domains, "@" optional, compared without case.
bool AdresseDansDomaines(const String& AAdresse, const std::vector<String>& ADomaines);

class TProtectionEnvoi : public TImplemente<TObjetInterfacable, IProtectionEnvoi> {
  QL_CLASSE(TProtectionEnvoi, TObjetInterfacable)
public:
  TProtectionEnvoi(const std::vector<String>& ADomaines, bool AStrict) : FDomaines(ADomaines), FStrict(AStrict) {}
  void SetCourriers(const TListeCourriersHtml& ACourriers) override { FCourriers = ACourriers; }
  // Every recipient of the batch on a protected domain; a lenient
  // protection asks about the others instead.
  bool EnvoiAutorise() override;

protected:
  virtual bool ConfirmerEnvoiHorsDomaines(const std::vector<String>&) { return true; }

private:
  TListeCourriersHtml FCourriers;  // borrowed for one check
  std::vector<String> FDomaines;
  bool FStrict;
};

class TInstanciateurProtectionEnvoi : public TImplemente<TObjetInterfacable, IInstanciateurProtectionEnvoi> {
  QL_CLASSE(TInstanciateurProtectionEnvoi, TObjetInterfacable)
public:
  // The protected domains (setting "DomainesProteges"); none: no protection.
  explicit TInstanciateurProtectionEnvoi(const std::vector<String>& ADomainesProteges)
      : FDomaines(ADomainesProteges) {}
  void CreerProtectionSiNecessaire(TRef<IProtectionEnvoi>& AProtection,
                                   const TypeParametresSmtp& AParametres) override;

protected:
  virtual TRef<IProtectionEnvoi> CreerProtection();

  std::vector<String> FDomaines;
};

} // namespace Quorlin
