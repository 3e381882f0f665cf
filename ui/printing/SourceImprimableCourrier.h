// The recipient of a printed letter, with the postal fields of its sending.
#pragma once

#include "ui/printing/Type_AffranchissementMailevaQuorlin.h"

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct TypeDestinataireMaileva {
  String Civ;
  String Nom;
  String Prenom;
  String Civ2;
  String Nom2;
  String Prenom2;
  String NomEntite;
  String AdresseLigne1;
  String AdresseLigne2;
  String AdresseLigne3;
  String AdresseLigne4;
  String CodePostal;
  String Ville;
  String Pays;
  bool Destinataire2AAfficherEnPremier = false;
  bool EnCouleur = false;
  bool AvecReduction = false;
  bool FormatPaysage = false;
  bool RectoVerso = false;
  bool PND = false;
  TypeAffranchissementMailevaQuorlin Affranchissement = TypeAffranchissementMailevaQuorlin::AMQL_LETTRE_GRAND_COMPTE;
  uint32_t NombrePages = 0;
  String Email;
  bool AjusterAffranchissement = false;
  bool AjoutPageDeGarde = false;
};

struct TypeDestinataireImpressionCourrier {
  int32_t GenreIndividu = 0;
  String Nom;
  uint32_t NumeroRessource = 0;
  String NomCible;
  String NomClasseCible;
  uint32_t NumeroEleveCible = 0;
  bool EnvoyerMail = false;
  uint32_t NumeroSupport = 0;
  bool PremierePagePaysage = false;
  const TClasse* ClassDestinataire = nullptr;
  TObjet* Destinataire = nullptr;  // not owned
  TypeDestinataireMaileva ChampsMaileva;

  // The same person and target; the object and the postal fields take no
  // part.
  bool Equals(const TypeDestinataireImpressionCourrier& A) const;
};

using TypeListeDestinatairesImpressionCourrier = std::vector<TypeDestinataireImpressionCourrier>;

} // namespace Quorlin
