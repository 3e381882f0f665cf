#include "mail/settings/GestionProfilsMessagerie.h"

#include "foundation/XMLUtils.h"
#include "mail/settings/SecretsMessagerie.h"
#include "mail/settings/StrategiesParametresMessagerie.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"

namespace Quorlin {

namespace detail_profils_messagerie {

constexpr const char16_t* KSectionProfils = u"PROFILSMESSAGERIE";
constexpr int32_t KVersionProfils = 3;

// The forms written before the current elements.
void LireConfigAncienne(const TNoeudXml& ANoeud, int32_t AVersion, TypeConfigSmtp& AConfig) {
  AConfig.NomServeur = TXMLUtils::ValeurTexte(ANoeud, u"NOMSERVEUR", u"");
  AConfig.PortTcpServeur = static_cast<uint16_t>(TXMLUtils::ValeurInt(ANoeud, u"PORTIPSERVEUR", 0));
  AConfig.AvecAuthentification = TXMLUtils::ValeurBool(ANoeud, u"AVECAUTHENTIFICATION", false);
  const String identifiant = TXMLUtils::ValeurTexte(ANoeud, u"IDENTIFIANT", u"");
  if (AVersion == 1) {
    AConfig.Identifiant = TypeLoginOffusque::Create(identifiant);
    AConfig.Identifiant.ModeComparaison = {};
  } else {
    AConfig.Identifiant = identifiant.empty() ? TypeLoginOffusque::Create(u"") : TypeLoginOffusque::CreateHexa(identifiant);
    const String motDePasse = TXMLUtils::ValeurTexte(ANoeud, u"MOTDEPASSE", u"");
    AConfig.MotDePasse = motDePasse.empty() ? TypeMotDePasseOffusque::Create(u"")
                                            : DechiffrerSecretMessagerie(u"MOTDEPASSE", motDePasse);
  }
  AConfig.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  AConfig.TLSImplicite = TXMLUtils::ValeurBool(ANoeud, u"TLSIMPLICITE", false);
  AConfig.SansChiffrement = TXMLUtils::ValeurBool(ANoeud, u"IGNORERSTARTTLS", false);
  AConfig.AccepterAnciennesVersionsTLS = TXMLUtils::ValeurBool(ANoeud, u"ACCEPTERANCIENNESVERSIONSTLS", false);
  AConfig.TimeOut = TXMLUtils::ValeurInt64(ANoeud, u"TIMEOUT", 0);
  if (AConfig.TimeOut <= 0) AConfig.TimeOut = TypeConfigSmtp().TimeOut;
}

} // namespace detail_profils_messagerie

using namespace detail_profils_messagerie;

TGestionProfilsMessagerie::TGestionProfilsMessagerie(IPersistanceParametresApplicatif* APersistance)
    : FPersistance(APersistance) {
  ChargerProfils();
}

void TGestionProfilsMessagerie::ChargerProfils() {
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  if (!FPersistance->AtteindreNoeud(KSectionProfils, section, modele, version)) return;
  for (const TNoeudXml& noeud : TXMLUtils::NoeudsXPath(section, u"PROFIL")) {
    TypeProfilMessagerie profil;
    profil.Identifiant = TXMLUtils::ValeurTexte(noeud, u"IDENTIFIANTPROFIL", u"");
    profil.Nom = TXMLUtils::ValeurTexte(noeud, u"NOM", u"");
    if (version == 1 || version == 2) LireConfigAncienne(noeud, version, profil.ConfigSmtp);
    else LireElementsConfigSmtp(noeud, profil.ConfigSmtp);
    profil.ConfigSmtp.Confirmes = false;
    profil.ConfigSmtp.CompleterValeursParDefaut();
    FProfils[profil.Identifiant] = profil;
  }
}

TArrayProfilMessagerie TGestionProfilsMessagerie::RecupererListe() {
  TArrayProfilMessagerie liste;
  liste.reserve(FProfils.size());
  for (const auto& [identifiant, profil] : FProfils) liste.push_back(profil);
  return liste;
}

void TGestionProfilsMessagerie::VerifierNom(const String& ANom, const String& AIdentifiantExclu) const {
  const String nom = AnsiUpperCase(ANom);
  for (const auto& [identifiant, profil] : FProfils)
    if (profil.Identifiant != AIdentifiantExclu && AnsiUpperCase(profil.Nom) == nom)
      throw Exception(Format(Res(RS_DoublonProfilMessagerie), {ANom}));
}

void TGestionProfilsMessagerie::AjouterProfil(const TypeProfilMessagerie& AProfil) {
  VerifierNom(AProfil.Nom, String());
  auto precedents = FProfils;
  TypeProfilMessagerie copie = AProfil;
  copie.Identifiant = TGUID::Nouveau().EnChaine();
  FProfils[copie.Identifiant] = copie;
  Sauver(std::move(precedents));
}

void TGestionProfilsMessagerie::ModifierProfil(const String& AIdentifiant, const TypeProfilMessagerie& AProfil) {
  VerifierNom(AProfil.Nom, AIdentifiant);
  auto precedents = FProfils;
  FProfils[AIdentifiant] = AProfil;
  Sauver(std::move(precedents));
}

void TGestionProfilsMessagerie::SupprimerProfil(const String& AIdentifiant) {
  auto precedents = FProfils;
  FProfils.erase(AIdentifiant);
  Sauver(std::move(precedents));
}

void TGestionProfilsMessagerie::EcrireSection() {
  TNoeudXml section = FPersistance->AjouterNoeud(KSectionProfils, KVersionProfils, true);
  for (const auto& [identifiant, profil] : FProfils) {
    TNoeudXml noeud = TXMLUtils::AjouterNoeudFils(section, u"PROFIL");
    TXMLUtils::AjouterNoeudTexte(noeud, u"IDENTIFIANTPROFIL", profil.Identifiant);
    TXMLUtils::AjouterNoeudTexte(noeud, u"NOM", profil.Nom);
    EcrireElementsConfigSmtp(noeud, profil.ConfigSmtp);
  }
}

void TGestionProfilsMessagerie::Sauver(std::unordered_map<String, TypeProfilMessagerie>&& APrecedents) {
  try {
    EcrireSection();
    if (FPersistance->EcrireFichier()) return;
  } catch (const Exception&) {
    // Reported below with the folder to check.
  }
  // Nothing said to the caller may differ from what the file holds.
  FProfils = std::move(APrecedents);
  try {
    EcrireSection();
  } catch (const Exception&) {
  }
  String dossier;
  if (auto* fichier = dynamic_cast<TPersistanceParametresApplicatif*>(FPersistance.Get())) {
    dossier = fichier->Chemin();
    dossier = dossier.substr(0, dossier.rfind(u'/') + 1);
  }
  throw Exception(Format(Res(RS_ErreurEcritureFichier), {dossier}));
}

} // namespace Quorlin
