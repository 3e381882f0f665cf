// The user base kept in a ".profils" file in a test folder: its instantiator,
// a populated content touching every table, and the stored form of every
// article to compare two bases by.
#pragma once

#include "userbase/tests/BaseXiUTIEssai.h"
#include "userbase/tests/ProfilsEssai.h"

#include <map>

namespace EssaiBaseXiUTI {

// Each stored block by name, with the stored form of its articles in article
// order: two bases hold the same content when these are equal.
inline std::map<String, std::vector<TBytes>> ContenuStocke(TNetBase* ABase) {
  std::map<String, std::vector<TBytes>> contenu;
  for (TNetXi* t : ABase->Tables()) {
    // Indexing creates the entry even when the table has no article, so an empty table still
    // counts: a base that lacks the table altogether does not compare equal to one that has it
    // empty.
    auto& articles = contenu[t->Nom()];
    // Only the bytes of each article are kept, in the order of the numbers, and not the numbers
    // themselves. Two bases whose articles come in a different order therefore differ, even with
    // the same articles.
    for (uint32_t numero : t->Table()->GetNumeros()) {
      // The stream is declared before the formatter that writes to it, so it outlives the
      // formatter on every way out of the loop body.
      TBytesStream flux;
      std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
      t->EcrireArticleSerialise(f.get(), TFSTout::ClasseFormat(), t->Table()->DonneesArticle(numero));
      // The formatter goes before the bytes are read, so that whatever it still writes when it is
      // destroyed is part of the block.
      f.reset();
      articles.push_back(flux.Bytes());
    }
  }
  return contenu;
}

// One article or more in every table, with enciphered fields and references.
inline void PeuplerBaseUTI(TBaseXiUTI* B) {
  // Held for the whole function: both lambdas below capture this reference by reference, and must
  // not be kept beyond the call.
  TRef<IFournisseurChiffreurs> chiffreurs = B->GetFournisseurChiffreurs();
  auto chiffree = [&](const char16_t* ATexte) {
    return TypeChaineChiffree::CreateAvecFournisseur(ATexte, chiffreurs.Get());
  };
  // The same construction for the sensitive type; the e-mail address and the telephone number of a
  // user take this one, the postal address the other.
  auto sensible = [&](const char16_t* ATexte) {
    return TypeChaineChiffreeSensible::CreateAvecFournisseur(ATexte, chiffreurs.Get());
  };
  TypeVilleBU ville;
  B->VilleBU()->InitialiserNouvelArticle(&ville);
  ville.Nom = u"Liège";
  // Articles that others point to are created first and their numbers kept, since a reference is
  // stored as the number returned by CreerArticle. The region's number is dropped because nothing
  // below refers to it.
  const uint32_t nVille = B->VilleBU()->CreerArticle(ville);
  TypeRegionBU region;
  B->RegionBU()->InitialiserNouvelArticle(&region);
  region.Nom = u"Wallonie";
  B->RegionBU()->CreerArticle(region);
  TypePaysBU pays;
  B->PaysBU()->InitialiserNouvelArticle(&pays);
  pays.Code = u"BE";
  pays.Nom = u"Belgique";
  pays.Nationalite = u"belge";
  const uint32_t nPays = B->PaysBU()->CreerArticle(pays);

  TypeUtilisateur u;
  B->Utilisateur()->InitialiserNouvelArticle(&u);
  u.Nom = u"Dupont";
  u.Prenom = u"Élise";
  u.Civilite = u"Mme";
  u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"edupont"));
  u.Adresse1 = chiffree(u"12 rue des Écoles");
  u.CodePostal = chiffree(u"4000");
  u.NumeroVille = nVille;
  u.NumeroPays = nPays;
  u.Email = sensible(u"elise@ecole.be");
  u.TelephonePortable.FNumero = sensible(u"0470123456");
  u.AutorisationAccesConsoleHebergement = true;
  // A date with a time: the half is noon, so a stored form that kept only the whole day would show
  // up in a comparison.
  u.DateGenerationMotDePasseTelechargementCertificat = 46000.5;
  const uint32_t nUtilisateur = B->Utilisateur()->CreerArticle(u);
  // A second user, so that references to users do not all carry the same number: the model's
  // assignment and the notification's target use this one, the other references use the first.
  const uint32_t nAutre = NouvelUtilisateurUTI(B, u"Martin", u"pmartin");

  TypeGroupeUtilisateurs g;
  B->GroupeUtilisateurs()->InitialiserNouvelArticle(&g);
  g.Nom = u"Secrétariat";
  g.Autorisations = TypeGenreAutorisation::GA_ModifRestreinte;
  g.Droits = {1, 2, 3, 250};
  g.DeconnexionAuto = true;
  g.DelaiDeconnexion = 900;
  const uint32_t nGroupe = B->GroupeUtilisateurs()->CreerArticle(g);

  TypeServeurDonnees s;
  B->ServeurDonnees()->InitialiserNouvelArticle(&s);
  s.GUID = u"{A1}";
  s.NomSysteme = u"Annee2026";
  s.NomPublie = u"Année 2026";
  s.FichierBase = u"/srv/annee.base";
  s.ParametresPublication.PortTcpEcoute = 8080;
  s.ParametresPublication.AdressesIPLocale = {u"10.0.0.1", u"10.0.0.2"};
  const uint32_t nServeur = B->ServeurDonnees()->CreerArticle(s);
  // Takes the number of the server just created, so it cannot move above that creation.
  NouveauServeurSecondaireUTI(B, nServeur, u"{B1}", u"Relais");

  TypeModeleServeurDonnees m;
  B->ModeleServeurDonnees()->InitialiserNouvelArticle(&m);
  m.NomModeleServeurDonnees = u"Modèle";
  const uint32_t nModele = B->ModeleServeurDonnees()->CreerArticle(m);

  // An assignment joins a server, a user and a group by number, so all three must exist before it.
  TypeAffectationUtilisateur a;
  B->AffectationUtilisateur()->InitialiserNouvelArticle(&a);
  a.NumeroServeurDonnees = nServeur;
  a.NumeroUtilisateur = nUtilisateur;
  a.NumeroGroupeUtilisateurs = nGroupe;
  B->AffectationUtilisateur()->CreerArticle(a);

  // The same link for a server model: the model's number stands where the assignment had the
  // server's, with the same group but the other user.
  TypeModeleAffectationUtilisateur ma;
  B->ModeleAffectationUtilisateur()->InitialiserNouvelArticle(&ma);
  ma.NumeroModeleServeurDonnees = nModele;
  ma.NumeroGroupeUtilisateurs = nGroupe;
  ma.NumeroUtilisateur = nAutre;
  B->ModeleAffectationUtilisateur()->CreerArticle(ma);

  TypeUtilisateurServeurDonnees us;
  B->UtilisateurServeurDonnees()->InitialiserNouvelArticle(&us);
  // A literal GUID rather than a generated one gives the same value in each base populated here,
  // which a comparison of contents relies on. The family and the subfamily below do the same.
  us.Identifiant = TGUID::De("{11111111-2222-3333-4444-555555555555}");
  us.Nom = u"Prof distant";
  us.NumeroServeurDonnees = nServeur;
  const uint32_t nUtilisateurServeur = B->UtilisateurServeurDonnees()->CreerArticle(us);

  TypeIdSourceIdentifiant id;
  B->IdSourceIdentifiant()->InitialiserNouvelArticle(&id);
  id.NumeroUtilisateur = nUtilisateur;
  id.SourceIdentifiant = TypeSrcIdentifiant::SI_Cas;
  id.Identifiant = TypeLoginOffusque::Create(u"cas-edupont");
  B->IdSourceIdentifiant()->CreerArticle(id);

  TypeSourceConnexionConnue sc;
  B->SourceConnexionConnue()->InitialiserNouvelArticle(&sc);
  sc.NumeroUtilisateur = nUtilisateur;
  sc.Genre = TypeGenreSourceConnexion::GSC_Navigateur;
  sc.IdentifiantSysteme = chiffree(u"poste-12");
  sc.LibelleSysteme = chiffree(u"Firefox");
  sc.DatePremiereConnexion = 46001;
  B->SourceConnexionConnue()->CreerArticle(sc);

  TypeFamilleBU f;
  B->FamilleBU()->InitialiserNouvelArticle(&f);
  f.GUID = TGUID::De("{21111111-2222-3333-4444-555555555555}");
  f.Nom = u"Matières";
  // The family admits users and groups; the relation created below links a group, which is one of
  // these two kinds.
  f.GenresFamilles = {TypeGenreFamilleBU::GFBU_Utilisateur, TypeGenreFamilleBU::GFBU_GroupeUtilisateurs};
  const uint32_t nFamille = B->FamilleBU()->CreerArticle(f);
  TypeSousFamilleBU sf;
  B->SousFamilleBU()->InitialiserNouvelArticle(&sf);
  sf.GUID = TGUID::De("{31111111-2222-3333-4444-555555555555}");
  sf.Nom = u"Langues";
  sf.NumeroFamille = nFamille;
  const uint32_t nSousFamille = B->SousFamilleBU()->CreerArticle(sf);
  TypeRelationFamilleBU rf;
  B->RelationFamilleBU()->InitialiserNouvelArticle(&rf);
  rf.GenreElement = TypeGenreFamilleBU::GFBU_GroupeUtilisateurs;
  // This number only has a meaning together with the kind set just before it: here it is read as a
  // group because the kind says so. Changing one without the other would point at an unrelated
  // article.
  rf.NumeroElement = nGroupe;
  rf.NumeroFamille = nFamille;
  rf.NumeroSousFamille = nSousFamille;
  B->RelationFamilleBU()->CreerArticle(rf);

  TypeNotificationApplicativeCP n;
  B->NotificationApplicative()->InitialiserNouvelArticle(&n);
  n.Titre = chiffree(u"Réunion");
  n.Message = chiffree(u"Conseil de classe à 17 h");
  n.DateCreation = 46002;
  n.DateExpiration = 46010;
  // The target and the context that follow both carry this number, so the notification comes
  // first.
  const uint32_t nNotification = B->NotificationApplicative()->CreerArticle(n);
  TypeCibleNotificationApplicative c;
  B->CibleNotificationApplicative()->InitialiserNouvelArticle(&c);
  c.NumeroNotificationApplicative = nNotification;
  c.NumeroUtilisateur = nAutre;
  c.Lu = true;
  B->CibleNotificationApplicative()->CreerArticle(c);
  TypeContexteNotificationApplicative ctx;
  B->ContexteNotificationApplicative()->InitialiserNouvelArticle(&ctx);
  ctx.NumeroNotificationApplicative = nNotification;
  // The context refers to the first user while the target names the second, which keeps the two
  // references apart.
  ctx.NumeroContexte = nUtilisateur;
  ctx.Info = {9, 8, 7};
  B->ContexteNotificationApplicative()->CreerArticle(ctx);

  TypeCompteExpediteur ce;
  B->CompteExpediteur()->InitialiserNouvelArticle(&ce);
  ce.Nom = TypeLoginOffusque::Create(u"smtp-ecole");
  ce.Adresse = chiffree(u"noreply@ecole.be");
  ce.CleRecuperation = chiffree(u"clé");
  ce.EstPartage = true;
  // The sender's details below refer to this account by number.
  const uint32_t nCompte = B->CompteExpediteur()->CreerArticle(ce);
  TypeInformationsExpediteur ie;
  B->InformationsExpediteur()->InitialiserNouvelArticle(&ie);
  ie.GenreUtilisateur = TypeGenreUtilisateur::GU_ServeurDonnees;
  // This number comes from the table of the data servers' users, not from the main user table; the
  // kind set on the line before tells which of the two is meant.
  ie.NumeroUtilisateur = nUtilisateurServeur;
  ie.AdresseReponse = chiffree(u"prof@ecole.be");
  ie.NumeroCompteExpediteur = nCompte;
  ie.NumeroServeurDonnees = nServeur;
  ie.Utilise = true;
  B->InformationsExpediteur()->CreerArticle(ie);

  // The policy refers to no other article, so its place in the sequence is free.
  TypePolitiqueSecurite p;
  B->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
  p.TailleMinMotDePasse = 12;
  p.DureeMaximumMotDePasse = 90;
  B->PolitiqueSecurite()->CreerArticle(p);
}

} // namespace EssaiBaseXiUTI
