#include "platform/crypto/ErreursOpenSsl.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <openssl/err.h>
#include <openssl/x509.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ios>
#include <system_error>

using namespace Quorlin;

namespace ErreurSystemeTest {

TEST(ErreurSysteme, TextesFrancaisEtRepliNumerote) {
  struct Cas {
    int Code;
    String Attendu;
  };
  const Cas cas[] = {
      {ENOENT, u"Fichier ou dossier introuvable"},
      {EACCES, u"Permission refusée"},
      {ENOSPC, u"Plus de place sur le disque"},
      {EADDRINUSE, u"Adresse déjà utilisée (le port est pris par un autre programme)"},
      {ECONNREFUSED, u"Connexion refusée (aucun serveur n'écoute à cette adresse)"},
      {ETIMEDOUT, u"Délai d'attente dépassé"},
      // EWOULDBLOCK is EAGAIN: one text for both spellings.
      {EWOULDBLOCK, u"Ressource momentanément indisponible, réessayez"},
      // A rare code: the system's text, with the number to search for.
      {EMULTIHOP, u"Erreur système 72 (" + U(std::strerror(EMULTIHOP)) + u")"},
      {-3, u"Erreur système -3 (" + U(std::strerror(-3)) + u")"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteErreurSysteme(c.Code), c.Attendu) << c.Code;
}

TEST(ErreurSysteme, ChaqueCodeUsuelAUnTexteFrancais) {
  const int usuels[] = {ENOENT, EACCES, EPERM, EEXIST, ENOTDIR, EISDIR, ENOSPC, EDQUOT, EROFS, EADDRINUSE,
                        EADDRNOTAVAIL, ECONNREFUSED, ECONNRESET, ECONNABORTED, EPIPE, EHOSTUNREACH, ENETUNREACH,
                        ENETDOWN, ETIMEDOUT, EAGAIN, EINTR, EMFILE, ENFILE, ENOMEM, EBUSY, ETXTBSY, EINVAL,
                        ENOTEMPTY, EXDEV, ENAMETOOLONG, ELOOP, EIO, ENOTCONN, EPROTO, ENOEXEC, ESRCH, ECHILD,
                        E2BIG, EBADF};
  for (int code : usuels) {
    const String texte = TexteErreurSysteme(code);
    EXPECT_FALSE(texte.starts_with(u"Erreur système")) << code << " " << U8(texte);
    EXPECT_NE(U8(texte), std::strerror(code)) << code;
  }
  // Two codes never share a text: the administrator must tell them apart.
  for (int a : usuels)
    for (int b : usuels)
      if (a != b) EXPECT_NE(TexteErreurSysteme(a), TexteErreurSysteme(b)) << a << " " << b;
}

TEST(ErreurSysteme, LaDerniereErreurResteIntacte) {
  errno = EBADF;
  TexteErreurSysteme(EMULTIHOP);
  TexteErreurSysteme(ENOENT);
  EXPECT_EQ(errno, EBADF);
}

TEST(ErreurSysteme, CodesDErreurDesBibliotheques) {
  EXPECT_EQ(TexteErreurSysteme(std::make_error_code(std::errc::no_such_file_or_directory)),
            u"Fichier ou dossier introuvable");
  EXPECT_EQ(TexteErreurSysteme(std::error_code(EACCES, std::system_category())), u"Permission refusée");
  // Another category's codes mean something else: its own text is kept.
  const std::error_code flux = std::make_error_code(std::io_errc::stream);
  EXPECT_EQ(TexteErreurSysteme(flux), U(flux.message()));
}

// The standard library's exceptions word the code in English inside their
// own sentence: the code's part is replaced, the call and the paths kept.
TEST(ErreurSysteme, ExceptionsDeLaBibliothequeStandard) {
  const std::system_error epoll(EMFILE, std::generic_category(), "epoll");
  EXPECT_EQ(MessageException(epoll), u"epoll: Trop de fichiers ouverts par le programme");
  const std::filesystem::filesystem_error copie("cannot copy", "/a", "/b",
                                                std::make_error_code(std::errc::no_such_file_or_directory));
  EXPECT_EQ(MessageException(copie),
            u"filesystem error: cannot copy: Fichier ou dossier introuvable [/a] [/b]");
  try {
    throw copie;
  } catch (...) {
    const std::unique_ptr<Exception> e = CopieExceptionCourante();
    EXPECT_NE(dynamic_cast<EOSError*>(e.get()), nullptr);
    EXPECT_EQ(e->Message(), MessageException(copie));
  }
}

// A system call that failed inside the cryptography library (a certificate's
// file, a socket) is told by its reason, not by the library's code.
TEST(ErreurSysteme, ErreurSystemeDansLaBibliothequeDeChiffrement) {
  ERR_clear_error();
  ERR_raise(ERR_LIB_SYS, EACCES);
  const unsigned long code = ERR_get_error();
  EXPECT_EQ(TexteErreurOpenSsl(code, X509_V_OK, u"BIO_new_file"), u"Permission refusée");
}

} // namespace ErreurSystemeTest
