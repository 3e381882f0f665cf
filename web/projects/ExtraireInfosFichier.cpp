#include "web/projects/ExtraireInfosFichier.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "web/scripttools/RegExWeb.h"

namespace Quorlin {

namespace detail_extraire_infos {

const TRegExWeb& RegExRequire() {
  static const TRegExWeb r(u"(.*?)\\brequire\\b(.*?)\\s*\\((.*?)\\)(.*)", false, false);
  return r;
}

bool Utf8Valide(const uint8_t* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const uint8_t c = p[i];
    size_t suite;
    uint32_t min;
    uint32_t v;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { suite = 1; min = 0x80; v = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { suite = 2; min = 0x800; v = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { suite = 3; min = 0x10000; v = c & 0x07; }
    else return false;
    for (size_t k = 1; k <= suite; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) return false;
      v = (v << 6) | (p[i + k] & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    i += suite + 1;
  }
  return true;
}

String NomSansDossier(const String& AChemin) {
  const size_t p = AChemin.find_last_of(u"/\\");
  return p == String::npos ? AChemin : AChemin.substr(p + 1);
}

void AjouterErreurExtraction(std::vector<String>* AErreurs, String AMessage) {
  if (AErreurs) AErreurs->push_back(std::move(AMessage));
}

} // namespace detail_extraire_infos

using namespace detail_extraire_infos;

String NormaliserNomRequis(StringView ANom) {
  String r = Trim(ANom);
  if (r.size() >= 2 && r.front() == r.back() && (r.front() == u'\'' || r.front() == u'`' || r.front() == u'"'))
    r = r.substr(1, r.size() - 2);
  r = StringReplaceTout(r, u"/", u"\\");
  return AnsiLowerCase(Trim(r));
}

TExtraireInfosFichier::TExtraireInfosFichier()
    : FRegExQlImport(std::make_unique<TRegExWeb>(u"\\/\\*ql-import (.*?)\\*\\/", false, false)) {}

TExtraireInfosFichier::~TExtraireInfosFichier() = default;

bool TExtraireInfosFichier::Extraire(const String& ANomComplet, std::vector<String>* AErreurs) {
  TBytes octets;
  {
    TFileStream flux(ANomComplet, fmOpenRead | fmShareDenyNone);
    octets.resize(static_cast<size_t>(flux.GetSize()));
    if (!octets.empty()) flux.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  }
  TEncoding* encodage = nullptr;
  const int32_t bom = TEncoding::GetBufferEncoding(octets.data(), octets.size(), encodage, TEncoding::UTF8());
  if (encodage == TEncoding::UTF8() && !Utf8Valide(octets.data() + bom, octets.size() - static_cast<size_t>(bom))) {
    AjouterErreurExtraction(AErreurs, Res(RS_EchecLectureFichier) + NomSansDossier(ANomComplet));
    return false;
  }
  const String texte = encodage->GetString(octets.data() + bom, octets.size() - static_cast<size_t>(bom));
  if (OptionsLibrairies.debug) {
    const String sansCRLF = StringReplaceTout(texte, u"\r\n", u"");
    if (sansCRLF.find_first_of(u"\r\n") != String::npos)
      AjouterErreurExtraction(AErreurs, Res(RS_RetourChariotIncorrect) + NomSansDossier(ANomComplet));
  }
  AnalyserContenu(texte, ANomComplet, AErreurs);
  return true;
}

void TExtraireInfosFichier::AnalyserContenu(StringView ATexte, const String& AChemin,
                                            std::vector<String>* AErreurs) {
  FPrivateJS = ATexte.find(u"/*[NO_MODULE]*/") == StringView::npos;
  const TRegExWeb& regex = RegExRequire();
  std::vector<std::pair<size_t, size_t>> g;
  size_t depart = 0;
  for (;;) {
    // A match begins where a line holding the word begins: the first group
    // takes whatever stands before the word on that line.
    const size_t mot = ATexte.find(u"require", depart);
    if (mot == StringView::npos) break;
    size_t debutLigne = ATexte.find_last_of(u"\r\n", mot);
    debutLigne = (debutLigne == StringView::npos || debutLigne < depart) ? depart : debutLigne + 1;
    if (!regex.Chercher(ATexte, debutLigne, true, g)) {
      const size_t finLigne = ATexte.find_first_of(u"\r\n", mot);
      if (finLigne == StringView::npos) break;
      depart = finLigne;
      continue;
    }
    depart = std::max(g[0].first + g[0].second, mot + 1);
    auto groupe = [&](size_t i) { return Trim(ATexte.substr(g[i].first, g[i].second)); };
    const String avant = groupe(1);
    if (!avant.empty() && avant.find(u"//") != String::npos) continue;
    const String W = groupe(0);
    const String S = groupe(2);
    String A = groupe(3);
    const String Q = groupe(4);
    const bool ressource = S == u".ressource";
    if (!(S.empty() || ressource)) continue;
    if (A.empty() || (A[0] != u'\'' && A[0] != u'`' && A[0] != u'"')) continue;
    size_t fermant = A.size() > 2 ? A.find(u'\'', 2) : String::npos;
    if (fermant == String::npos && A.size() > 2) fermant = A.find(u'`', 2);
    if (fermant == String::npos && A.size() > 2) fermant = A.find(u'"', 2);
    if (fermant == String::npos) continue;
    const String L = A.substr(0, fermant + 1);
    A = Trim(StringView(A).substr(fermant + 1));

    TypeRequire q;
    q.NomRacine = NormaliserNomRequis(L);
    if (OptionsLibrairies.debug) {
      const size_t ouvre = A.find(u"/*");
      if (ouvre != String::npos) {
        const StringView apres = StringView(A).substr(ouvre + 2);
        const size_t ferme = apres.find(u"*/");
        if (ferme != StringView::npos && ferme > 0)
          AjouterErreurExtraction(AErreurs, Format(Res(RS_AncienCommentaireRequire_SS), {W, AChemin}));
      }
    }
    std::vector<std::pair<size_t, size_t>> gi;
    if (FRegExQlImport->Chercher(Q, 0, false, gi)) {
      const String items = Trim(StringView(Q).substr(gi[1].first, gi[1].second));
      if (!items.empty()) {
        bool defer = false;
        size_t debut = 0;
        for (;;) {
          const size_t virgule = items.find(u',', debut);
          const String item = Trim(StringView(items).substr(debut, virgule == String::npos ? String::npos
                                                                                         : virgule - debut));
          bool connu = true;
          if (item == u"dev")
            q.PourDev = true;
          else if (item == u"prod")
            q.PourProd = true;
          else if (ressource)
            connu = false;
          else if (item == u"defer")
            defer = true;
          else if (StartsStr(u"espaces=", item)) {
            const String liste = item.substr(8);
            size_t d = 0;
            while (d <= liste.size()) {
              size_t b = liste.find(u' ', d);
              if (b == String::npos) b = liste.size();
              const String nom = AnsiLowerCase(Trim(StringView(liste).substr(d, b - d)));
              if (!nom.empty()) {
                if (nom[0] == u'!') {
                  if (nom.size() > 1) q.EspacesExclus.Ajouter(nom.substr(1));
                } else {
                  q.Espaces.Ajouter(nom);
                }
              }
              d = b + 1;
            }
          } else if (StartsStr(u"groupe=", item))
            q.NomBloc = item.substr(7);
          else if (item == u"derogation_ordre_repertoire")
            q.DerogationRepertoire = true;
          else
            connu = false;
          if (!connu) AjouterErreurExtraction(AErreurs, Res(RS_InfoSuppRequireInconnue) + W + u" : " + AChemin);
          if (virgule == String::npos) break;
          debut = virgule + 1;
        }
        if (defer) {
          if (!q.NomBloc.empty())
            FListeGroupesDefer.Ajouter(AnsiLowerCase(q.NomBloc));
          else
            AjouterErreurExtraction(AErreurs, Res(RS_DeferSansGroupe) + W + u" : " + AChemin);
        }
      }
    }
    (ressource ? FListeRessources : FListeRequire).push_back(std::move(q));
  }
}

} // namespace Quorlin
