#include "platform/rtl/ErreurSysteme.h"

#include <cerrno>
#include <cstring>

namespace Quorlin {

namespace {

struct TTexteErreur {
  int Code;
  const char16_t* Texte;
};

// Worded for the person who has to act on it: what is wrong, in the words of
// the file manager and the network settings rather than of the kernel.
constexpr TTexteErreur KTextesErreurs[] = {
    {0, u"Aucune erreur"},
    {EPERM, u"Opération non permise"},
    {ENOENT, u"Fichier ou dossier introuvable"},
    {ESRCH, u"Processus introuvable"},
    {EINTR, u"Appel système interrompu"},
    {EIO, u"Erreur d'entrée-sortie sur le disque ou le périphérique"},
    {ENXIO, u"Périphérique ou adresse introuvable"},
    {E2BIG, u"Liste d'arguments trop longue"},
    {ENOEXEC, u"Ce fichier n'est pas un programme exécutable"},
    {EBADF, u"Descripteur de fichier invalide"},
    {ECHILD, u"Aucun processus enfant"},
    {EAGAIN, u"Ressource momentanément indisponible, réessayez"},
    {ENOMEM, u"Mémoire insuffisante"},
    {EACCES, u"Permission refusée"},
    {EBUSY, u"Ressource occupée"},
    {EEXIST, u"Le fichier existe déjà"},
    {EXDEV, u"Déplacement impossible d'un disque à un autre"},
    {ENODEV, u"Périphérique introuvable"},
    {ENOTDIR, u"Ce n'est pas un dossier"},
    {EISDIR, u"C'est un dossier"},
    {EINVAL, u"Argument invalide"},
    {ENFILE, u"Trop de fichiers ouverts sur la machine"},
    {EMFILE, u"Trop de fichiers ouverts par le programme"},
    {ETXTBSY, u"Fichier exécutable en cours d'utilisation"},
    {EFBIG, u"Fichier trop volumineux"},
    {ENOSPC, u"Plus de place sur le disque"},
    {ESPIPE, u"Déplacement impossible dans ce flux"},
    {EROFS, u"Disque en lecture seule"},
    {EMLINK, u"Trop de liens"},
    {EPIPE, u"La connexion a été fermée par l'autre côté"},
    {ENAMETOOLONG, u"Nom de fichier trop long"},
    {ENOSYS, u"Fonction non prise en charge par le système"},
    {ENOTEMPTY, u"Le dossier n'est pas vide"},
    {ELOOP, u"Trop de liens symboliques en chaîne"},
    {EPROTO, u"Erreur de protocole"},
    {EMSGSIZE, u"Message trop long"},
    {EPROTONOSUPPORT, u"Protocole non pris en charge"},
    {EOPNOTSUPP, u"Opération non prise en charge"},
    {EAFNOSUPPORT, u"Famille d'adresses non prise en charge (IPv4 ou IPv6 absent)"},
    {EADDRINUSE, u"Adresse déjà utilisée (le port est pris par un autre programme)"},
    {EADDRNOTAVAIL, u"Adresse non disponible sur cette machine"},
    {ENETDOWN, u"Le réseau est hors service"},
    {ENETUNREACH, u"Réseau injoignable"},
    {ECONNABORTED, u"Connexion abandonnée"},
    {ECONNRESET, u"Connexion interrompue par l'autre côté"},
    {ENOBUFS, u"Mémoire réseau insuffisante"},
    {ENOTCONN, u"Pas de connexion établie"},
    {ETIMEDOUT, u"Délai d'attente dépassé"},
    {ECONNREFUSED, u"Connexion refusée (aucun serveur n'écoute à cette adresse)"},
    {EHOSTDOWN, u"La machine est arrêtée"},
    {EHOSTUNREACH, u"Machine injoignable"},
    {EALREADY, u"Opération déjà en cours"},
    {EINPROGRESS, u"Opération en cours"},
    {EDQUOT, u"Quota de disque dépassé"},
    {ECANCELED, u"Opération annulée"},
};

// strerror_r comes in two flavours; both are handled so that the build does
// not depend on the feature-test macros in force.
[[maybe_unused]] const char* TexteStrerror(int ARetour, const char* ATampon) {
  return ARetour == 0 ? ATampon : nullptr;
}
[[maybe_unused]] const char* TexteStrerror(const char* ARetour, const char*) { return ARetour; }

} // namespace

String TexteErreurSysteme(int32_t ACode) {
  for (const TTexteErreur& t : KTextesErreurs)
    if (t.Code == ACode) return t.Texte;
  const int sauve = errno;  // reading the text must not disturb the last error
  char tampon[256] = {};
  const char* texte = TexteStrerror(strerror_r(ACode, tampon, sizeof tampon), tampon);
  errno = sauve;
  String resultat = u"Erreur système " + IntToStr(ACode);
  if (texte && *texte) resultat += u" (" + Utf8VersChaine(texte) + u")";
  return resultat;
}

String TexteErreurSysteme(const std::error_code& ACode) {
  if (ACode.category() == std::system_category() || ACode.category() == std::generic_category())
    return TexteErreurSysteme(ACode.value());
  return Utf8VersChaine(ACode.message());
}

} // namespace Quorlin
