#include "sessions/blacklistage/AdressesBlacklistage.h"

#include "platform/rtl/Exception.h"

namespace Quorlin {

TBytes ChaineVersAdresseIpPair(StringView ATexte) {
  static constexpr StringView PrefixeMappe = u"::ffff:";
  if (ATexte.size() > PrefixeMappe.size() && CompareText(ATexte.substr(0, PrefixeMappe.size()), PrefixeMappe) == 0 &&
      ATexte.find(u'.') != StringView::npos) {
    TBytes ipv4;
    if (TryChaineVersAdresseIp(ATexte.substr(PrefixeMappe.size()), ipv4) && ipv4.size() == 4) return ipv4;
    throw EConvertError(Res(RS_PasUneAdresseIp_S), {ATexte});
  }
  return NormaliserAdresseIp(ChaineVersAdresseIp(ATexte));
}

TBytes CleAdressePair(const TBytes& AAdresse) {
  TBytes r = NormaliserAdresseIp(AAdresse);
  if (r.size() == 16) std::fill(r.begin() + 8, r.end(), uint8_t(0));
  return r;
}

String TexteCleAdressePair(const TBytes& ACle) {
  if (ACle.size() == 16) return AdresseIpVersChaine(ACle) + u"/64";
  return AdresseIpVersChaine(ACle);
}

String EchapperControlesPourLigne(StringView ATexte) {
  static constexpr char16_t Chiffres[] = u"0123456789ABCDEF";
  String r;
  r.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    switch (c) {
      case u'\\': r += u"\\\\"; break;
      case u'\r': r += u"\\r"; break;
      case u'\n': r += u"\\n"; break;
      case u'\t': r += u"\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          r += u"\\x";
          r += Chiffres[c >> 4];
          r += Chiffres[c & 15];
        } else {
          r += c;
        }
    }
  }
  return r;
}

} // namespace Quorlin
