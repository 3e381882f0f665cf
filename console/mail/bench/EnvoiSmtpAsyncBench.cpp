// 1,000 mails of 10 KB through the console's asynchronous sending method
// (the SMTP dialogue on a worker, every callback carried back to the waiting
// thread) beside the same mails through the synchronous method on the
// calling thread, to Node's smtp-server over STARTTLS (PLAIN), in the same
// run.  Both count mails per second; the ratio is what the thread hop costs.
#include "console/mail/EnvoiSmtpAsync.h"
#include "mail/tests/PairSmtpScripte.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "security/Certificat.h"
#include "foundation/AttenteBloquante.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace {

constexpr int NombreCourriers = 1000;
constexpr size_t TailleCourrier = 10 * 1024;

struct TServeurBanc {
  TDossier Dossier{"bench-smtp-async"};
  std::unique_ptr<TAutoriteEssai> Autorite;
  MailEssai::TServeurSmtpNode Node;
  TServeurBanc() {
    Autorite = std::make_unique<TAutoriteEssai>(Dossier.Chemin());
    Autorite->Signer("serveur", "localhost");
    fs::create_directories(Dossier.Chemin() / "machine" / "ROOT");
    fs::copy_file(Autorite->Certificat(), Dossier.Chemin() / "machine" / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U((Dossier.Chemin() / "machine").string()));
    Node.Demarrer(Dossier.Chemin(), false, "\"PLAIN\"");
    if (Node.Port() == 0) throw std::runtime_error("smtp-server did not start");
  }
};

TServeurBanc& Serveur() {
  static TServeurBanc s;
  return s;
}

TypeCourriersSmtp CourriersBanc() {
  TypeCourriersSmtp c;
  const String ligne = String(78, u'x') + u"\r\n";
  for (int i = 0; i < NombreCourriers; ++i) {
    String d = u"Subject: banc " + Utf8VersChaine(std::to_string(i)) + u"\r\n\r\n";
    while (d.size() < TailleCourrier) d += ligne;
    c.push_back(MailEssai::Courrier(u"m", u"a@x.fr", {u"b@y.fr"}, d));
  }
  return c;
}

TypeParametresSmtp Parametres() {
  TypeParametresSmtp p;
  p.ConfigSmtp.NomServeur = u"localhost";
  p.ConfigSmtp.PortTcpServeur = static_cast<uint16_t>(Serveur().Node.Port());
  p.ConfigSmtp.NomClient = u"banc";
  p.ConfigSmtp.AvecAuthentification = true;
  p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"jean");
  p.ConfigSmtp.MotDePasse = TypeMotDePasseOffusque::Create(u"mdp-Éé9");
  p.ConfigSmtp.Confirmes = true;
  return p;
}

void Envoyer(benchmark::State& AEtat, IMethodeEnvoiEMail* AMethode) {
  const TypeCourriersSmtp courriers = CourriersBanc();
  for (auto _ : AEtat) {
    TRef<IResultat> resultat = AMethode->Envoyer(courriers, nullptr, false);
    auto* r = dynamic_cast<TResultatEnvoiCourriersHtml*>(resultat.Get());
    if (!r || r->GetNombreEnvoyes() != NombreCourriers) AEtat.SkipWithError("some mails were not sent");
  }
  AEtat.counters["courriers/s"] =
      benchmark::Counter(double(NombreCourriers) * double(AEtat.iterations()), benchmark::Counter::kIsRate);
}

void MethodeSynchrone(benchmark::State& AEtat) {
  TRef<IMethodeEnvoiEMail> methode(Nouveau<TMethodeSmtpSync>(Parametres()));
  Envoyer(AEtat, methode.Get());
}

void MethodeAsynchrone(benchmark::State& AEtat) {
  // The blocking wait of a thread without windows: woken by the worker.
  TRef<IAttente> attente(Nouveau<TAttenteBloquante>());
  TRef<IMethodeEnvoiEMail> methode(Nouveau<TMethodeSmtpAsync>(Parametres(), attente.Get()));
  Envoyer(AEtat, methode.Get());
}

} // namespace

BENCHMARK(MethodeSynchrone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(QuorlinTest::DureeMinBanc(5.0));
BENCHMARK(MethodeAsynchrone)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(QuorlinTest::DureeMinBanc(5.0));
