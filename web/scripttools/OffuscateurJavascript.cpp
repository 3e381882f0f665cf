#include "web/scripttools/OffuscateurJavascript.h"

#include "foundation/TraceSimple.h"

namespace Quorlin {

namespace detail_offuscateur_js {

constexpr StringView DebutsZone[] = {u"/*[IF DEBUG]*/", u"/*[DEFINE]*/"};
constexpr StringView FinsZone[] = {u"/*[ENDIF DEBUG]*/", u"/*[END]*/"};

bool EstDebutZone(const TSection& S) {
  return S.GenreToken == TypeGenreTokenJs::COMMENTAIRE && (S.Token == DebutsZone[0] || S.Token == DebutsZone[1]);
}
bool EstFinZone(const TSection& S) {
  return S.GenreToken == TypeGenreTokenJs::COMMENTAIRE && (S.Token == FinsZone[0] || S.Token == FinsZone[1]);
}

inline bool EstTexte(const TSection* S, StringView ATexte) { return S && S->Token == ATexte; }

bool EstUnDe(const TSection* S, std::initializer_list<StringView> ATextes) {
  if (!S) return false;
  for (StringView t : ATextes)
    if (S->Token == t) return true;
  return false;
}

// A one-character symbol among AJeu.
bool EstSymboleDe(const TSection* S, StringView AJeu) {
  return S && S->GenreToken == TypeGenreTokenJs::SYMBOLE && S->Token.size() == 1 &&
         AJeu.find(S->Token[0]) != StringView::npos;
}

bool EstOperateur(const TSection* S) {
  return S && (S->GenreToken == TypeGenreTokenJs::OPERATEURMUL || EstSymboleDe(S, u"=<>*/-+&^%"));
}

bool EstCarMot(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
         c == u'$' || c == u'\\' || c >= 0x80;
}

// Whether P written right before S would read back as other tokens:
// words and numbers run together, "+ +" becomes "++", "/ /" a comment...
bool Fusionneraient(const TSection& P, const TSection& S) {
  if (P.Token.empty() || S.Token.empty()) return false;
  const char16_t a = P.Token.back();
  const char16_t b = S.Token.front();
  if (EstCarMot(a) && EstCarMot(b)) return true;
  if (P.GenreToken == TypeGenreTokenJs::EXPREG && EstCarMot(b)) return true;
  if (P.GenreToken == TypeGenreTokenJs::NOMBRE && (b == u'.' || ((a == u'e' || a == u'E') && (b == u'+' || b == u'-'))))
    return true;
  if ((a == u'+' || a == u'-') && b == a) return true;
  if (a == u'/' && (b == u'/' || b == u'*')) return true;
  if (a == u'.' && (b == u'.' || (b >= u'0' && b <= u'9'))) return true;
  // "${" would open an interpolation inside a template string.
  if (a == u'$' && b == u'{') return true;
  switch (a) {
    case u'=': return b == u'=' || b == u'>';
    case u'!': case u'*': case u'%': case u'^': case u'/': return b == u'=' || (a == u'*' && b == u'*');
    case u'<': return b == u'=' || b == u'<' || b == u'!';
    case u'>': return b == u'=' || b == u'>';
    case u'&': return b == u'&' || b == u'=';
    case u'|': return b == u'|' || b == u'=';
    case u'?': return b == u'?' || b == u'.';
    case u'+': case u'-': return b == u'=';
    default: return false;
  }
}

// A token after which a line break may end the statement.
bool FinitExpression(const TSection* P) {
  switch (P->GenreToken) {
    case TypeGenreTokenJs::IDENT:
      return !EstUnDe(P, {u"else", u"do", u"typeof", u"new", u"var", u"let", u"const", u"case", u"in", u"of",
                          u"instanceof", u"void", u"delete", u"throw", u"return", u"function", u"class",
                          u"extends", u"if", u"for", u"while", u"with", u"switch", u"try", u"catch", u"finally",
                          u"import", u"export", u"default", u"async", u"await", u"yield"});
    case TypeGenreTokenJs::NOMBRE: case TypeGenreTokenJs::CHAINE:
    case TypeGenreTokenJs::TEMPLATESTRING: case TypeGenreTokenJs::EXPREG:
      return true;
    case TypeGenreTokenJs::SYMBOLE:
      return P->Token == u")" || P->Token == u"]" || P->Token == u"}";
    case TypeGenreTokenJs::OPERATEURMUL:
      return P->Token == u"++" || P->Token == u"--";
    default:
      return false;
  }
}

// A token that cannot carry on the expression before it: the line break
// before it ended a statement and must stay.
bool CommenceInstruction(const TSection* P, const TSection* S) {
  switch (S->GenreToken) {
    case TypeGenreTokenJs::IDENT:
      if (S->Token == u"in" || S->Token == u"instanceof" || S->Token == u"of") return false;
      if (P->Token == u"}" && (S->Token == u"else" || S->Token == u"catch" || S->Token == u"finally")) return false;
      return true;
    case TypeGenreTokenJs::NOMBRE: case TypeGenreTokenJs::CHAINE:
      return true;
    case TypeGenreTokenJs::SYMBOLE:
      return S->Token == u"!" || S->Token == u"~" || (S->Token == u"{" && P->Token != u")");
    case TypeGenreTokenJs::OPERATEURMUL:
      return S->Token == u"++" || S->Token == u"--";
    default:
      return false;
  }
}

// After these words a line break ends the statement whatever follows.
bool EstMotRestreint(const TSection* P) {
  return P->GenreToken == TypeGenreTokenJs::IDENT &&
         EstUnDe(P, {u"return", u"throw", u"break", u"continue", u"yield"});
}

// Both semicolons lie in the header of a for statement.
bool DansEnteteFor(const TSection* P) {
  int32_t profondeur = 0;
  for (const TSection* q = P->Precedent; q; q = q->Precedent) {
    if (q->GenreToken != TypeGenreTokenJs::SYMBOLE) continue;
    if (q->Token == u")") {
      ++profondeur;
    } else if (q->Token == u"(") {
      if (profondeur == 0) return EstTexte(q->Precedent, u"for");
      --profondeur;
    } else if (profondeur == 0 && (q->Token == u"{" || q->Token == u"}")) {
      return false;
    }
  }
  return false;
}

// A comment's text with every line of it commented.
String CommenterLignes(StringView ATexte) {
  String r;
  r.reserve(ATexte.size() + 8);
  for (size_t i = 0; i < ATexte.size(); ++i) {
    r.push_back(ATexte[i]);
    if (ATexte[i] == u'\n') r += u"//";
  }
  return r;
}

void GarderSeparation(const TSection* P, TSection* S) {
  if (P && S && !S->NouvelleLigne && S->PreToken.empty() && Fusionneraient(*P, *S)) S->PreToken = u" ";
}

bool ContientSaut(StringView ATexte) { return ATexte.find_first_of(u"\r\n") != StringView::npos; }

} // namespace detail_offuscateur_js

using namespace detail_offuscateur_js;

TSections::~TSections() {
  TSection* s = FPremiereSection;
  while (s) {
    TSection* suivant = s->Suivant;
    delete s;
    s = suivant;
  }
}

TSection* TSections::GetDernier() const {
  TSection* s = FDerniereSection;
  while (s && s->Suivant) s = s->Suivant;
  return s;
}

TSection* TSections::Ajouter(TSection* ASection) {
  if (!ASection) return nullptr;
  TSection* dernier = GetDernier();
  if (dernier) {
    dernier->Suivant = ASection;
    ASection->Precedent = dernier;
  } else {
    FPremiereSection = ASection;
    ASection->Precedent = nullptr;
  }
  FDerniereSection = ASection;
  return ASection;
}

TSection* TSections::InsererApres(TSection* AAvant, TSection* ASection) {
  ASection->Precedent = AAvant;
  ASection->Suivant = AAvant->Suivant;
  if (AAvant->Suivant) AAvant->Suivant->Precedent = ASection;
  AAvant->Suivant = ASection;
  return ASection;
}

TSection* TSections::Supprimer(TSection* ASection) {
  TSection* avant = ASection->Precedent;
  TSection* apres = ASection->Suivant;
  if (avant)
    avant->Suivant = apres;
  else
    FPremiereSection = apres;
  if (apres) apres->Precedent = avant;
  if (FDerniereSection == ASection) FDerniereSection = avant ? avant : apres;
  delete ASection;
  return avant ? avant : FPremiereSection;
}

TSection* TSections::ExtraireAPartirDeSection(TSection* ASection) {
  TSection* avant = ASection->Precedent;
  if (avant)
    avant->Suivant = nullptr;
  else if (FPremiereSection == ASection)
    FPremiereSection = nullptr;
  ASection->Precedent = nullptr;
  FDerniereSection = avant;
  return ASection;
}

String TOffuscateurJavascript::OffuscerChaine(StringView AChaine, StringView ANomFichier,
                                              TypeOptionsOffuscation AOptions, int32_t ANbMaxCaracteresLigne) {
  using O = TypeOptionOffuscation;
  TParseurCodeJs parseur(true);
  parseur.Langage = FLangage;
  TSections sections(ANomFichier);
  parseur.SetChaine(AChaine, ANomFichier);
  const bool js = FLangage == TypeLangageOffuscation::TLO_Javascript;
  DecouperEnSections(parseur, sections, AOptions.Contient(O::TOO_SupprimerZoneDEBUG));
  TraiterSections(sections, ANomFichier);
  if (AOptions.Contient(O::TOO_CommenterZoneDEBUG)) CommenterZonesDebug(sections);
  if (AOptions.Contient(O::TOO_SupprimerCommentaires)) SupprimerCommentaires(sections);
  if (js && AOptions.Contient(O::TOO_SupprimerAssert)) SupprimerAppels(sections, {u"assert", u"("});
  if (js && AOptions.Contient(O::TOO_SupprimerRequireRessource))
    SupprimerAppels(sections, {u"require", u".", u"ressource", u"("});
  if (js && AOptions.Contient(O::TOO_SupprimerCaracteresInutile)) SupprimerCaracteresInutiles(sections);
  if (ANbMaxCaracteresLigne > 0) LimiterLongueurLignes(sections, ANbMaxCaracteresLigne);
  String r = AssemblerTexte(sections);
  if (FTrace)
    FTrace->Tracer(u"Offuscation " + String(ANomFichier) + u" " + IntToStr(static_cast<int64_t>(AChaine.size())) +
                       u"->" + IntToStr(static_cast<int64_t>(r.size())),
                   1);
  return r;
}

void TOffuscateurJavascript::DecouperEnSections(TParseurCodeJs& AParseur, TSections& ASections,
                                                bool ASupprimerZones) {
  AParseur.AllerAuDebut();
  bool dansZone = false;
  bool ordinaire = false;  // the token right after a zone end
  // What a dropped zone held that the next token must keep apart from the
  // one before it.
  bool sautRetire = false;
  bool zoneRetiree = false;
  do {
    const TypeGenreTokenJs genre = AParseur.GenreToken();
    const String& token = AParseur.Token();
    if (ASupprimerZones && !ordinaire) {
      const bool commentaire = genre == TypeGenreTokenJs::COMMENTAIRE;
      if (!dansZone && commentaire && (token == DebutsZone[0] || token == DebutsZone[1])) {
        dansZone = true;
        sautRetire = AParseur.NbPreLignes() > 0;
        continue;
      }
      if (dansZone) {
        sautRetire = sautRetire || AParseur.NbPreLignes() > 0 || ContientSaut(token);
        if (commentaire && (token == FinsZone[0] || token == FinsZone[1])) {
          dansZone = false;
          zoneRetiree = true;
          if (!AParseur.Avancer()) break;
          ordinaire = true;
        }
        if (dansZone) continue;
      }
    }
    ordinaire = false;
    auto* s = new TSection(AParseur.Token(), AParseur.PreToken(), AParseur.GenreToken(), AParseur.NbPreLignes() > 0,
                           AParseur.LigneCourante(), AParseur.ColonneCourante());
    if (sautRetire && s->GenreToken != TypeGenreTokenJs::FIN) {
      s->NouvelleLigne = true;
      sautRetire = false;
    }
    TSection* avant = ASections.GetDernier();
    ASections.Ajouter(s);
    if (zoneRetiree) GarderSeparation(avant, s);
    zoneRetiree = false;
  } while (AParseur.Avancer());
}

void TOffuscateurJavascript::CommenterZonesDebug(TSections& ASections) {
  TSection* debut = nullptr;
  for (TSection* s = ASections.GetPremier(); s; s = s->Suivant) {
    if (EstDebutZone(*s)) {
      debut = s;
    } else if (EstFinZone(*s) && debut) {
      CommenterZone(ASections, debut, s);
      debut = nullptr;
    }
  }
}

void TOffuscateurJavascript::CommenterZone(TSections& ASections, TSection* ADebut, TSection* AFin) {
  // The zone's sections become comment sections, so that a later removal of
  // comments takes them whole.
  if (ADebut->PositionInitiale.Ligne == AFin->PositionInitiale.Ligne) {
    String corps;
    while (ADebut->Suivant != AFin) {
      TSection* s = ADebut->Suivant;
      if (s->NouvelleLigne) corps += u"\r\n";
      corps += s->PreToken;
      corps += s->Token;
      ASections.Supprimer(s);
    }
    ADebut->Token += u"/*" + StringReplaceTout(corps, u"*/", u"* /") + u"*/";
    return;
  }
  ADebut->Token += u"//";
  TSection* ligne = ADebut;
  while (ligne->Suivant != AFin) {
    TSection* s = ligne->Suivant;
    if (s->NouvelleLigne) {
      s->Token = u"//" + CommenterLignes(s->Token);
      s->GenreToken = TypeGenreTokenJs::COMMENTAIRE;
      ligne = s;
    } else {
      ligne->Token += CommenterLignes(s->PreToken + s->Token);
      ASections.Supprimer(s);
    }
  }
}

void TOffuscateurJavascript::SupprimerCommentaires(TSections& ASections) {
  TSection* s = ASections.GetPremier();
  while (s) {
    TSection* suivant = s->Suivant;
    if (s->GenreToken == TypeGenreTokenJs::COMMENTAIRE) {
      TSection* avant = s->Precedent;
      if (suivant && avant) {
        if (!suivant->NouvelleLigne && !s->PreToken.empty()) suivant->PreToken = s->PreToken + suivant->PreToken;
        // A line break the comment held or followed may end a statement.
        if (s->NouvelleLigne || ContientSaut(s->Token)) suivant->NouvelleLigne = true;
        GarderSeparation(avant, suivant);
      }
      ASections.Supprimer(s);
    }
    s = suivant;
  }
}

void TOffuscateurJavascript::SupprimerAppels(TSections& ASections, std::initializer_list<StringView> AMotif) {
  TSection* s = ASections.GetPremier();
  while (s) {
    // The call's first sections, up to its "(".
    TSection* ouvrante = s;
    bool correspond = s->GenreToken == TypeGenreTokenJs::IDENT;
    for (auto it = AMotif.begin(); correspond && it != AMotif.end(); ++it) {
      if (!ouvrante || ouvrante->Token != *it) {
        correspond = false;
        break;
      }
      if (it + 1 != AMotif.end()) ouvrante = ouvrante->Suivant;
    }
    if (!correspond || EstUnDe(s->Precedent, {u"function", u"."})) {
      s = s->Suivant;
      continue;
    }
    TSection* fermante = nullptr;
    int32_t niveau = 1;
    for (TSection* q = ouvrante->Suivant; q; q = q->Suivant) {
      if (q->GenreToken != TypeGenreTokenJs::SYMBOLE) continue;
      if (q->Token == u"(") ++niveau;
      else if (q->Token == u")" && --niveau == 0) {
        fermante = q;
        break;
      }
    }
    if (!fermante) {
      if (FTrace && s->Token == u"assert")
        FTrace->Tracer(u"Erreur assert : " + ASections.Nom() + u" ligne " + IntToStr(s->PositionInitiale.Ligne) +
                           u" colonne " + IntToStr(s->PositionInitiale.Colonne),
                       1);
      s = s->Suivant;
      continue;
    }
    TSection* avant = s->Precedent;
    TSection* apres = fermante->Suivant;
    const bool nouvelleLigne = s->NouvelleLigne;
    while (avant ? avant->Suivant != apres : ASections.GetPremier() != apres) ASections.Supprimer(avant ? avant->Suivant : ASections.GetPremier());
    if (avant && !EstTexte(apres, u";")) {
      ASections.InsererApres(avant, new TSection(u";", u" ", TypeGenreTokenJs::SYMBOLE, nouvelleLigne, -1, -1));
    } else if (apres) {
      apres->NouvelleLigne = nouvelleLigne || (avant && apres->NouvelleLigne);
      GarderSeparation(avant, apres);
    }
    s = apres ? apres->Suivant : nullptr;
  }
}

void TOffuscateurJavascript::SupprimerCaracteresInutiles(TSections& ASections) {
  TSection* s = ASections.GetPremier();
  while (s) {
    TSection* suivant = s->Suivant;
    if (s->GenreToken == TypeGenreTokenJs::VIDE) ASections.Supprimer(s);
    s = suivant;
  }
  for (s = ASections.GetPremier(); s; s = s->Suivant) CompacterSection(ASections, s);
}

void TOffuscateurJavascript::CompacterSection(TSections& ASections, TSection* S) {
  TSection* P = S->Precedent;
  if (P) {
    if (EstTexte(S, u";") && EstTexte(P, u";")) {
      if (!DansEnteteFor(P)) ASections.Supprimer(P);
    } else if (EstTexte(P, u";") && EstTexte(P->Precedent, u"{")) {
      ASections.Supprimer(P);
    }
    P = S->Precedent;
  }
  enum class TypeIssue { AucunJoindre, Aucun, EspaceJoindre, Espace, Garder };
  const bool nl = S->NouvelleLigne;
  const bool preAutre = !S->PreToken.empty() && S->PreToken != u" ";
  const TypeGenreTokenJs g = S->GenreToken;
  TypeIssue issue;
  if (!P)
    issue = TypeIssue::AucunJoindre;
  else if (g == TypeGenreTokenJs::COMMENTAIRE || g == TypeGenreTokenJs::EXPREG)
    issue = TypeIssue::Aucun;
  else if (g == TypeGenreTokenJs::CHAINE || g == TypeGenreTokenJs::TEMPLATESTRING ||
           g == TypeGenreTokenJs::OPERATEURMUL || g == TypeGenreTokenJs::VIDE)
    issue = TypeIssue::AucunJoindre;
  else if (EstUnDe(S, {u"(", u")", u"{", u"}"}))
    issue = TypeIssue::AucunJoindre;
  else if (EstUnDe(P, {u"{", u",", u";", u"("}))
    issue = TypeIssue::AucunJoindre;
  else if (EstTexte(S, u"["))
    issue = TypeIssue::Aucun;
  else if (EstTexte(P, u"else"))
    issue = TypeIssue::EspaceJoindre;
  else if (nl && EstTexte(P, u"}"))
    issue = TypeIssue::EspaceJoindre;
  else if (nl && EstSymboleDe(P, u":?.="))
    issue = TypeIssue::AucunJoindre;
  else if (nl && EstSymboleDe(S, u":?.="))
    issue = TypeIssue::AucunJoindre;
  else if (EstOperateur(P) && EstOperateur(S))
    issue = preAutre ? TypeIssue::Espace : TypeIssue::Garder;
  else if (P->GenreToken == TypeGenreTokenJs::OPERATEURMUL)
    issue = TypeIssue::Aucun;
  else if (EstSymboleDe(P, u"!=<>*/-+&?:^%"))
    issue = TypeIssue::Aucun;
  else if (EstSymboleDe(S, u"!=<>*/-+&?:^%"))
    issue = TypeIssue::AucunJoindre;
  else if (nl)
    issue = TypeIssue::Aucun;
  else if (preAutre)
    issue = TypeIssue::Espace;
  else
    issue = TypeIssue::Garder;

  const bool separe = nl || !S->PreToken.empty();
  const bool apresCommentaire = P && P->GenreToken == TypeGenreTokenJs::COMMENTAIRE;
  switch (issue) {
    case TypeIssue::AucunJoindre:
      S->PreToken.clear();
      if (!apresCommentaire) S->NouvelleLigne = false;
      break;
    case TypeIssue::Aucun:
      S->PreToken.clear();
      break;
    case TypeIssue::EspaceJoindre:
      S->PreToken = u" ";
      if (!apresCommentaire) S->NouvelleLigne = false;
      break;
    case TypeIssue::Espace:
      S->PreToken = u" ";
      break;
    case TypeIssue::Garder:
      break;
  }
  // A line break that ended a statement stays (automatic semicolons).
  if (nl && P && !S->NouvelleLigne && (EstMotRestreint(P) || (FinitExpression(P) && CommenceInstruction(P, S)))) {
    S->NouvelleLigne = true;
    S->PreToken.clear();
  }
  if (separe) GarderSeparation(P, S);

  if (g == TypeGenreTokenJs::TEMPLATESTRING && S->Token.find(u"\r\n") != String::npos) {
    String t;
    t.reserve(S->Token.size());
    const String& src = S->Token;
    for (size_t i = 0; i < src.size(); ++i) {
      if (src[i] == u'\r' && i + 1 < src.size() && src[i + 1] == u'\n') {
        size_t barres = 0;
        while (barres < t.size() && t[t.size() - 1 - barres] == u'\\') ++barres;
        if (barres % 2 == 1)
          t.pop_back();  // a continued line: nothing in the value
        else
          t += u"\\n";
        ++i;
      } else {
        t.push_back(src[i]);
      }
    }
    S->Token = std::move(t);
  } else if (g == TypeGenreTokenJs::CHAINE && S->Token.find(u"\r\n") != String::npos) {
    S->Token = StringReplaceTout(S->Token, u"\\\r\n", u"");
  }
}

void TOffuscateurJavascript::LimiterLongueurLignes(TSections& ASections, int32_t AMax) {
  int64_t longueur = 0;
  TSection* candidat = nullptr;
  for (TSection* s = ASections.GetPremier(); s; s = s->Suivant) {
    const int64_t n = static_cast<int64_t>(s->PreToken.size() + s->Token.size());
    if (s->NouvelleLigne)
      longueur = 0;
    else if (EstTexte(s->Precedent, u";") && s->Precedent->GenreToken == TypeGenreTokenJs::SYMBOLE)
      candidat = s;
    if (longueur + n > AMax && candidat) {
      candidat->NouvelleLigne = true;
      longueur = 0;
      candidat = nullptr;
    }
    longueur += n;
  }
}

String TOffuscateurJavascript::AssemblerTexte(const TSections& ASections) {
  size_t taille = 0;
  for (TSection* s = ASections.GetPremier(); s; s = s->Suivant)
    taille += (s->NouvelleLigne ? 2 : 0) + s->PreToken.size() + s->Token.size();
  String r;
  r.reserve(taille);
  for (TSection* s = ASections.GetPremier(); s; s = s->Suivant) {
    if (s->NouvelleLigne) r += u"\r\n";
    r += s->PreToken;
    r += s->Token;
  }
  return r;
}

} // namespace Quorlin
