// A SOAP call as a client may send it: the action parameter of the
// Content-Type header and the envelope, read and dispatched against a small
// description table (every kind of value) down to the answer.  The first
// byte splits the input between the header and the envelope.  The walk
// that reads calls without a document refuses what the document's reading
// refuses, with the same words.
#include "platform/soap/InvocateurSoap.h"
#include "platform/xml/ParcoursXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace Quorlin;

struct TServiceFuzz {
  TTypeSoap Genre = TTypeSoap::Enumeration(u"TypeGenre", {u"gA", u"gB"});
  TTypeSoap Objet = TTypeSoap::Classe(u"TObjet", {{u"N", &TTypesSoap::Cardinal}, {u"D", &TTypesSoap::DateHeure},
                                                  {u"G", &Genre}, {u"O", &TTypesSoap::Octets}});
  TTypeSoap Liste = TTypeSoap::Tableau(u"TListe", &Objet);
  TServiceSoap Service;
  TInvocateurSoap Invocateur{u"urn:fuzz", u"urn:F"};

  TServiceFuzz() {
    Service.NomWsdl = Service.Nom = u"S";
    Service.Types = {&Genre, &Objet, &Liste};
    Service.Operations = {
        {u"Op",
         {{u"A", &TTypesSoap::Chaine}, {u"B", &TTypesSoap::Entier}, {u"C", &Liste}, {u"E", &TTypesSoap::Double},
          {u"F", &TTypesSoap::Date}, {u"H", &TTypesSoap::Mot}, {u"I", &TTypesSoap::Booleen}},
         &Liste,
         {u"REFuzz"},
         TPolitiqueAccesSoap::PourTous(),
         [](const std::vector<TValeurSoap>& P) {
           for (const TValeurSoap& o : P[2].Fils)
             if (o.Fils.size() > 1 && !o.Fils[1].Texte.empty()) (void)DateHeureSoap(o.Fils[1]);
           if (P[0].Texte == u"faute") throw EExceptionRemotableSoap(u"REFuzz", P[0].Texte);
           (void)EntierSoap(P[1]);
           (void)MotSoap(P[5]);
           (void)BooleenSoap(P[6]);
           return P[2];
         }}};
    Invocateur.Enregistrer(&Service);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  static TServiceFuzz* service = new TServiceFuzz;
  if (ATaille == 0) return 0;
  const size_t coupure = std::min<size_t>(AData[0], ATaille - 1);
  const std::string typeContenu(reinterpret_cast<const char*>(AData + 1), coupure);
  String action = ActionDeTypeContenu(U(typeContenu));
  if (action.empty()) action = ActionDeSoapAction(U(typeContenu));
  const uint8_t* enveloppe = AData + 1 + coupure;
  const size_t taille = ATaille - 1 - coupure;
  (void)service->Invocateur.Invoquer(action, enveloppe, taille);
  struct TVisiteurMuet : TVisiteurXml {
    void DebutElement(int, std::string_view, std::string_view, std::string_view, const TAttributsXml&) override {}
    void FinElement(int) override {}
  } muet;
  String document, parcours;
  try {
    (void)TDocumentXml::DepuisOctets(enveloppe, taille);
  } catch (const EDomXml& e) {
    document = e.Message();
  }
  try {
    ParcourirXml(enveloppe, taille, TypeDtdXml::dtdRefusee, muet);
  } catch (const EDomXml& e) {
    parcours = e.Message();
  }
  if (document != parcours) std::abort();
  return 0;
}
