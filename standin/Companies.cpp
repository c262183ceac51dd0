/*
 * Holds a fixed table of companies, built at compile time, and finds one by its fiscal code.
 */
#include "Companies.h"

#include <array>

namespace standin {
namespace {

// Every code here carries a valid check digit, so that it passes the same test as real input.
constexpr std::array<Company, 5> kCompanies{{
    {"12345674", "SC EXEMPLU TEST SRL", "Str. Exemplului nr. 1, Bucuresti Sector 1",
     "Municipiul Bucuresti", "J40/1234/2001", "010101", "021 000 0001",
     "INREGISTRAT din data 01.02.2001", "Platitor TVA din 01.03.2001", "01.02.2001"},
    {"23456783", "SC PROBA FICTIVA SA", "Bd. Imaginar nr. 22, Cluj-Napoca", "Cluj", "J12/2345/1998",
     "400001", "0264 000 002", "INREGISTRAT din data 15.06.1998", "Neplatitor TVA", "15.06.1998"},
    {"9876544", "SC DEMONSTRATIE INVENTATA SRL", "Str. Nicaieri nr. 3, Iasi", "Iasi",
     "J22/987/1995", "700001", "0232 000 003", "INREGISTRAT din data 10.10.1995",
     "Platitor TVA din 01.01.2007", "10.10.1995"},
    {"185472903", "SC MACHETA DE TEST SRL", "Calea Presupusa nr. 44, Timisoara", "Timis",
     "J35/1854/2006", "300001", "0256 000 004", "RADIAT din data 30.09.2015", "Neplatitor TVA",
     "03.04.2006"},
    {"1234567897", "SC FIRMA DE PROBA SRL", "Aleea Ipotetica nr. 5, Constanta", "Constanta",
     "J13/4321/2020", "900001", "0241 000 005", "INREGISTRAT din data 20.05.2020",
     "Platitor TVA din 01.06.2020", "20.05.2020"},
}};

}  // namespace

// Compares text, not numbers, so a leading zero, a space or an RO prefix makes a code miss. The
// scan stops at the first match; a second entry with the same code would never be found. The
// pointer refers to the static table, stays valid for the whole run and must not be freed.
const Company* FindCompany(std::string_view fiscalCode) {
  for (const Company& company : kCompanies)
    if (company.fiscalCode == fiscalCode) return &company;
  return nullptr;
}

}  // namespace standin
