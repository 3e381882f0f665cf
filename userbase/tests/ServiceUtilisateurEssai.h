// Users served through the real user and double-authentication services:
// sessions that hold what an administrative session of the user holds
// (its rights computed from the base), an administrative password policy,
// and users with a password, functions and a known device.
#pragma once

#include "userbase/rights/DroitsAdministratifs.h"
#include "userbase/rights/RemplisseursAdministratifs.h"
#include "userbase/services/ServiceGestionDoubleAuthentification.h"
#include "userbase/services/ServiceUtilisateur.h"
#include "userbase/tests/ServicesUTIEssai.h"

#include <sstream>

namespace EssaiServicesUTI {

using FU = TypeFonctionUtilisateur;

// What a refused operation must leave as it was: the articles of every
// table (numbers and Idents), and every field of the users, devices and
// identifiers.
inline std::string EtatBaseUTIEssai(TBaseXiUTI* ABase) {
  std::ostringstream o;
  // Writes a byte string as decimal numbers, with a comma after each and a semicolon at the end:
  // {1, 2} gives "1,2,;" and an empty string gives ";". The semicolon keeps neighbouring fields
  // apart, so a byte that moves from one field to the next still changes the text.
  auto octets = [&](const TBytes& AOctets) {
    for (uint8_t x : AOctets) o << int(x) << ',';
    o << ';';
  };
  // Walking the tables by index catches an article added or removed anywhere in the base,
  // including in tables whose fields are not written below. For those tables only the number and
  // the Ident count: a changed field that leaves both alone does not show.
  for (int32_t t = 0; t < ABase->NbTables(); ++t) {
    o << "T" << t << ':';
    for (uint32_t n : ABase->Table(t)->GetNumeros()) o << n << '/' << ABase->Table(t)->IdentParNumero(n) << ' ';
    o << '\n';
  }
  for (uint32_t n : ABase->Utilisateur()->GetNumeros()) {
    const TypeUtilisateur& u = ABase->Utilisateur()->Donnees(n);
    o << "U" << n << ':';
    for (unsigned i = 0; i < 8; ++i) o << u.FonctionsUtilisateur.Bit(i);
    o << u.CaracteristiquesUtilisateur.Bit(0) << U8(u.Civilite + u"|" + u.Nom + u"|" + u.Prenom) << '|'
      << U8(u.SecretAuthentification.Login.GetHexa()) << '|'
      << U8(u.SecretAuthentification.GetEmpreinteMotDePasse().GetHexa()) << '|'
      << u.SecretAuthentification.EstUnMotDePasseInitial() << u.SecretAuthentification.EstUnMotDePassePersoAChanger()
      << '|' << int(u.GestionDoubleAuthentification.Mode) << u.GestionDoubleAuthentification.Temporaire_
      << u.GestionDoubleAuthentification.DateModif_;
    // Encrypted fields are compared as the bytes stored in the article. Nothing is decrypted here,
    // so a field written again with other cipher bytes counts as a change even if its clear text
    // is the same.
    for (const TypeChaineChiffreeSensible* c :
         {&u.GestionDoubleAuthentification.EmpreinteCodePIN, &u.GestionDoubleAuthentification.Alea_, &u.Email,
          &u.TelephoneFixe.FIndicatif, &u.TelephoneFixe.FNumero, &u.TelephonePortable.FIndicatif,
          &u.TelephonePortable.FNumero})
      octets(c->FValeurChiffree);
    for (const TypeChaineChiffree* c : {&u.Adresse1, &u.Adresse2, &u.Adresse3, &u.Adresse4, &u.CodePostal})
      octets(c->FValeurChiffree);
    o << u.NumeroVille << ',' << u.NumeroRegion << ',' << u.NumeroPays << ',' << u.AutorisationAccesConsoleHebergement
      << U8(u.MotDePasseTelechargementCertificat.GetHexa()) << u.DateGenerationMotDePasseTelechargementCertificat
      << '\n';
  }
  for (uint32_t n : ABase->SourceConnexionConnue()->GetNumeros()) {
    const TypeSourceConnexionConnue& s = ABase->SourceConnexionConnue()->Donnees(n);
    o << "S" << n << ':' << s.NumeroUtilisateur << int(s.Genre) << s.DatePremiereConnexion
      << s.DateDerniereConnexion;
    octets(s.IdentifiantSysteme.FValeurChiffree);
    octets(s.LibelleSysteme.FValeurChiffree);
    octets(s.LibelleSaisi.FValeurChiffree);
    o << '\n';
  }
  for (uint32_t n : ABase->IdSourceIdentifiant()->GetNumeros()) {
    const TypeIdSourceIdentifiant& i = ABase->IdSourceIdentifiant()->Donnees(n);
    o << "I" << n << ':' << i.NumeroUtilisateur << int(i.SourceIdentifiant) << U8(i.Identifiant.GetHexa()) << '\n';
  }
  return o.str();
}

// Members are initialised in declaration order, so B must stay before Utilisateurs, which is read
// from it. A fixture that inherits from this struct has the base, the policy and the helpers ready
// before its own members are built.
struct TUtilisateursServis {
  TBaseUTIServie B;
  TXiUtilisateur* Utilisateurs = B.Base()->Utilisateur();

  // The administrative policy asks for 8 characters, no class: a refused
  // password is refused for the rule a test names.
  TUtilisateursServis() {
    TXiPolitiqueSecurite* politiques = B.Base()->PolitiqueSecurite();
    TypePolitiqueSecurite p;
    politiques->InitialiserNouvelArticle(&p);
    // A number of 0 means that no administrative policy exists yet: the freshly initialised
    // article is then completed and created. Otherwise the stored policy is loaded over it and
    // modified, so that its other settings are kept.
    const uint32_t n = politiques->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
    if (n) p = politiques->Get(n);
    p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
    p.TailleMinMotDePasse = 8;
    p.OptionsGenerationMotDePasse = {};
    if (n) politiques->ModifierArticle(n, p);
    else politiques->CreerArticle(p);
  }

  // A user with a personal password and these functions.
  uint32_t NouvelUtilisateur(const String& ANom, TypeFonctionsUtilisateur AFonctions = {FU::FU_UtilisateurBase}) {
    // The name decides the rest: u"Un" gives the login "Un.login" and the password "Secret-Un".
    // Expected messages in the tests quote these logins, so changing the pattern changes them too.
    const uint32_t n = NouvelUtilisateurUTI(B.Base(), ANom, ANom + u".login");
    // Get gives a copy of the article. The functions and the password set on it reach the base
    // only through ModifierArticle below.
    TypeUtilisateur u = Utilisateurs->Get(n);
    u.FonctionsUtilisateur = AFonctions;
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Secret-" + ANom));
    Utilisateurs->ModifierArticle(n, u);
    return n;
  }
  uint32_t NouveauSuperAdministrateur(const String& ANom) {
    return NouvelUtilisateur(ANom, {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel, FU::FU_SuperAdministrateur});
  }
  uint32_t NouvelAdministrateur(const String& ANom) {
    return NouvelUtilisateur(ANom, {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel});
  }

  // The session of that user, current, with the rights an administrative
  // session of his holds (computed from the base at each question).
  TRef<ISessionUtilisateur> Session(uint32_t ANumero) {
    TRef<ISessionUtilisateur> s = B.SessionUtilisateur(ANumero);
    TRef<TRemplisseurSessionAdministratifBaseUTI> remplisseur(
        Nouveau<TRemplisseurSessionAdministratifBaseUTI>(static_cast<IAccesseurBaseUTI*>(B.AccesBase.Get())));
    remplisseur->Remplir(s.Get());
    TQuiUTI* qui = nullptr;
    TQuiUTI::TryGetQuiUTI(s->GetQui(), qui);
    IQuiUtilisateurUTI* identite = qui;
    IAccesseurBaseUTI* acces = B.AccesBase.Get();
    // Only a potential administrator receives the right to administer users. The session of a
    // plain user lacks this extension, and his call to ModifierPrenom ends in "Droits
    // insuffisants".
    if (Utilisateurs->EstAdminBasePotentiel(ANumero))
      s->AjouterExtension(
          IDroitAdministrationUtilisateurs::IID,
          TRef<IDroitAdministrationUtilisateurs>(Nouveau<TDroitAdministrationUtilisateurs>()).Get());
    // The security right is added for plain users as well, since a user must be able to set his
    // own personal password. It receives the identity of the session's user along with the base.
    s->AjouterExtension(IDroitGestionSecuriteUTI::IID,
                        TRef<IDroitGestionSecuriteUTI>(Nouveau<TDroitGestionSecuriteUTIAdministratifVN>(acces, identite))
                            .Get());
    s->AjouterExtension(
        IDroitGestionServeur::IID,
        TRef<IDroitGestionServeur>(Nouveau<TDroitGestionServeurAdministratifVN>(acces, identite)).Get());
    return s;
  }

  std::string Etat() const { return EtatBaseUTIEssai(B.Base()); }

  // Reads the article again at each call. A copy taken before a service call does not follow the
  // change, so tests call this again afterwards.
  TypeUtilisateur Lire(uint32_t ANumero) const { return Utilisateurs->Get(ANumero); }
  TypeFonctionsUtilisateur Fonctions(uint32_t ANumero) const { return Lire(ANumero).FonctionsUtilisateur; }
  uint32_t NouvelleSource(uint32_t AUtilisateur, const String& ALibelle) {
    TXiSourceConnexionConnue* sources = B.Base()->SourceConnexionConnue();
    TypeSourceConnexionConnue s;
    sources->InitialiserNouvelArticle(&s);
    s.NumeroUtilisateur = AUtilisateur;
    s.Genre = TypeGenreSourceConnexion::GSC_Navigateur;
    s.IdentifiantSysteme = B.Base()->Chiffrer(u"id-" + ALibelle);
    s.LibelleSysteme = B.Base()->Chiffrer(u"Système " + ALibelle);
    s.LibelleSaisi = B.Base()->Chiffrer(ALibelle);
    return sources->CreerArticle(s);
  }
};

} // namespace EssaiServicesUTI
