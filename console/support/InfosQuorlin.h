// Who supports the customer, by distribution country: the support company's
// name and addresses, its support mail address per product and the base
// address of its support-contact web service.  Every concrete value is a
// setting of the deployment (empty by default); only which company serves
// which country is fixed here.  The same settings carry the addresses and
// keys of the maker's support services that the console reaches.
#pragma once

#include "common/foundation/InformationApplication.h"

#include <array>

namespace Quorlin {

struct TypeInfosQuorlin {
  String Nom;
  String Adresse1;
  String Adresse2;
  String SiteWEB;
  String Telephone;
  String Fax;
  // The support address for each product, '' when the company does not support it.
  std::array<String, QlNombreValeurs(TypeProduitQuorlin{})> AdresseMailSAV;
  String SiteWEBML;
  // Base of the support-contact service; '' means the service's default address.
  String UrlAssistance;
  String UrlServiceWebRGPD;
};

// The deployment's values.  The maker appears three times: with national
// phone numbers (France), international ones, and with the web site of the
// United States.
struct TypeParametresServicesAssistance {
  TypeInfosQuorlin Editeur;
  TypeInfosQuorlin EditeurInternational;
  TypeInfosQuorlin EditeurUsa;
  TypeInfosQuorlin FilialeItalie;
  TypeInfosQuorlin DistributeurBelgique;
  TypeInfosQuorlin DistributeurPaysBas;
  TypeInfosQuorlin DistributeurCanada;
  // Default base of the support-contact service (https, ends with
  // "/assistance/v1/") and the key that identifies the program to it.
  String UrlServiceAssistance;
  String CleApiAssistance;
  // Sign-in endpoints of the customer forum (general and Italian) and the
  // secret shared with them.
  String UrlForum;
  String UrlForumItalie;
  String SecretForum;
  // The maker's web-service host address for the site's pages
  // ("https://host/"; "redirect.php?..." is appended).
  String UrlSiteEditeur;
};

// The process's settings; the program sets them at start-up.
const TypeParametresServicesAssistance& ParametresServicesAssistance();
void DefinirParametresServicesAssistance(const TypeParametresServicesAssistance& AParametres);
// The deployment's values from the machine's settings, key
// "Software\Quorlin\ServicesAssistance": a value per setting of the
// same name, and for each company a key of its own ("Editeur",
// "FilialeItalie"...) holding "Nom", "UrlAssistance" and "AdresseMailSAV"
// (the console's product).  What is missing stays empty.
TypeParametresServicesAssistance LireParametresServicesAssistance();

// AInfos cleared, then filled for the application's distribution country.
void RemplirInfosQuorlin(TypeInfosQuorlin& AInfos, IInformationApplication* AInformation);

} // namespace Quorlin
