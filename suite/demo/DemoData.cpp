/*
 * Fills a suite database with demonstration rows. Reference tables (states, cities, companies,
 * motives, destinations, breeds, producers) are written once; after that come either a fixed set
 * of cattle receipts that exercise the screens or any number of generated receipts for volume
 * tests. Each entry point runs in one transaction and writes through Seeder, which caches one
 * prepared INSERT per table and column list. Seeder hands out keys either from an in-memory
 * counter started at the table's MAX or from the suite's sequences. ReceiptWriter turns each
 * ReceiptPlan, with its lots and GTAs, into an order, a receipt, items, pens, invoices, GTAs, DIAs
 * and, on slaughtered days, slaughter records. All randomness comes from one seeded Rng, so the
 * rows depend only on the seed, the date and the order of the draws.
 */
#include "suite/demo/DemoData.h"

#include <array>
#include <memory>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVector>
#include "platform/data/Errors.h"
#include "platform/data/TransactionGuard.h"

namespace zerva::suite {

namespace {

using Columns = QVector<QPair<QString, QVariant>>;

// A small generator of our own, so the data are the same with every compiler and library.
class Rng {
public:
    // The state starts at the seed and each next() advances it by a fixed step before mixing, so
    // equal seeds give equal sequences wherever the code is built.
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint64 next()
    {   // splitmix64
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Returns 0 to n-1 by remainder. An n of zero or less gives 0 without drawing, so such a call
    // does not advance the state.
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
    // Both ends are included: between(6, 17) is 6 plus below(12), that is 6 to 17.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // below(100) lies in 0..99, so chance(60) is true for the 60 values 0..59. chance(0) is never
    // true and chance(100) always is.
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

// Writes rows through statements prepared once per table and column list.
class Seeder {
public:
    // The connection is borrowed: the Seeder and the statements it prepares on it must not outlive
    // it.
    explicit Seeder(data::Database &db) : m_db(db) {}

    // Plain insert: every column is a named parameter and no key is drawn from a sequence.
    void insert(const QString &table, const Columns &columns) { insert(table, QString(), QString(), columns); }

    // Inserts with the key drawn from a sequence inside the statement (no round trip).
    void insert(const QString &table, const QString &keyColumn, const QString &sequence, const Columns &columns)
    {
        // The cache key is the table, the key column and the column names in order, e.g.
        // ZERVA_PEC.DIA/ID_DIA,ID_GTA,NUMERO_DIA,... The same table with another column list, or
        // with the same columns in another order, gets its own statement.
        QString key = table + QLatin1Char('/') + keyColumn;
        for (const auto &c : columns)
            key += QLatin1Char(',') + c.first;
        auto &stmt = m_inserts[key];
        if (!stmt) {
            QStringList names, params;
            if (!keyColumn.isEmpty()) {
                names << keyColumn;
                // The key's value is the sequence expression written into the SQL text itself, so
                // it takes no parameter slot and is not in the values vector.
                params << sequence + QStringLiteral(".NEXTVAL");
            }
            for (const auto &c : columns) {
                names << c.first;
                params << QLatin1Char(':') + c.first;
            }
            stmt = std::make_shared<data::PreparedStatement>(
                m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
        }
        // Values are placed by name, not by position. Each column's upper-cased name is looked up
        // among the statement's parameter names, so that list is expected in upper case.
        QVector<QVariant> values(stmt->paramNames().size());
        for (const auto &c : columns)
            values[stmt->paramNames().indexOf(c.first.toUpper())] = c.second;
        stmt->execute(values);
    }

    // Next free key of a table whose keys no sequence hands out.
    qint64 nextId(const QString &table, const QString &column)
    {
        const QString key = table + QLatin1Char('.') + column;
        auto it = m_ids.find(key);
        if (it == m_ids.end()) {
            // The first call for a table and column reads MAX once; an empty table gives NULL and
            // counting starts from 0. Later calls only increment the cached value.
            const QVariant max = m_db.selectValue(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
            it = m_ids.insert(key, max.isNull() ? 0 : max.toLongLong());
        }
        // Pre-increment: with MAX 41 the first call returns 42 and the next 43; an empty table
        // starts at 1.
        return ++it.value();
    }

    // Next value of one of the suite's sequences (the windows draw from the same ones).
    qint64 nextval(const QString &sequence)
    {
        // Unlike nextId, this costs one query through DUAL per key. It is used where the key must
        // be known before the insert.
        return m_db.selectValue(QStringLiteral("SELECT %1.NEXTVAL FROM DUAL").arg(sequence)).toLongLong();
    }

    qint64 count(const QString &sqlCount, const data::Params &params = {})
    {
        // Returns the first column of the first row as a number; the callers pass COUNT(*) queries
        // and test the result against 0.
        return m_db.selectValue(sqlCount, params).toLongLong();
    }

    data::Database &db() { return m_db; }

private:
    data::Database &m_db;
    QHash<QString, std::shared_ptr<data::PreparedStatement>> m_inserts;
    QHash<QString, qint64> m_ids;
};

// Runs fn in one transaction of the connection.
template <typename Fn>
void inTransaction(data::Database &db, Fn fn)
{
    // The commit is reached only when fn returns normally, so an exception leaves the transaction
    // to the guard. A plain return from inside fn still commits.
    data::TransactionGuard transaction(db);
    fn();
    transaction.commit();
}

// ---------------------------------------------------------------- reference data

struct State { const char *uf; const char *name; int ibge; };
// Each entry holds the two-letter state, its name and its IBGE state code. writeReferenceData
// writes every entry to ZERVA_MAT.ESTADO, and ibgeOf reads the code for DIA numbers and origin
// establishment codes.
const State kStates[] = {
    {"RO", "Rondônia", 11}, {"AC", "Acre", 12}, {"AM", "Amazonas", 13}, {"RR", "Roraima", 14},
    {"PA", "Pará", 15}, {"AP", "Amapá", 16}, {"TO", "Tocantins", 17}, {"MA", "Maranhão", 21},
    {"PI", "Piauí", 22}, {"CE", "Ceará", 23}, {"RN", "Rio Grande do Norte", 24},
    {"PB", "Paraíba", 25}, {"PE", "Pernambuco", 26}, {"AL", "Alagoas", 27}, {"SE", "Sergipe", 28},
    {"BA", "Bahia", 29}, {"MG", "Minas Gerais", 31}, {"ES", "Espírito Santo", 32},
    {"RJ", "Rio de Janeiro", 33}, {"SP", "São Paulo", 35}, {"PR", "Paraná", 41},
    {"SC", "Santa Catarina", 42}, {"RS", "Rio Grande do Sul", 43},
    {"MS", "Mato Grosso do Sul", 50}, {"MT", "Mato Grosso", 51}, {"GO", "Goiás", 52},
    {"DF", "Distrito Federal", 53},
};

// Linear search. An unknown state gives 0, which diaNumber then pads to 00.
int ibgeOf(const QString &uf)
{
    for (const State &s : kStates)
        if (uf == QLatin1String(s.uf))
            return s.ibge;
    return 0;
}

// id is both the city's key and the CEP row's CODIGO_CIDADE. Producers refer to a city by its
// index in kCities, not by this id.
struct City { int id; const char *name; const char *uf; const char *cep; };
// Municipal IBGE codes as keys; the postal code is the town's general one.
const City kCities[] = {
    {5103403, "Cuiabá", "MT", "78005000"},          {5107602, "Rondonópolis", "MT", "78700000"},
    {5101803, "Barra do Garças", "MT", "78600000"}, {5102504, "Cáceres", "MT", "78200000"},
    {5107958, "Tangará da Serra", "MT", "78300000"}, {5100201, "Água Boa", "MT", "78635000"},
    {5107040, "Primavera do Leste", "MT", "78850000"}, {5100250, "Alta Floresta", "MT", "78580000"},
    {5002704, "Campo Grande", "MS", "79002000"},    {5003702, "Dourados", "MS", "79800000"},
    {5008305, "Três Lagoas", "MS", "79600000"},     {5003306, "Coxim", "MS", "79400000"},
    {5001102, "Aquidauana", "MS", "79200000"},      {5208707, "Goiânia", "GO", "74003010"},
    {5218805, "Rio Verde", "GO", "75900000"},       {5211909, "Jataí", "GO", "75800000"},
    {5213103, "Mineiros", "GO", "75830000"},        {5219803, "São Luís de Montes Belos", "GO", "76100000"},
    {3541406, "Presidente Prudente", "SP", "19010000"}, {3502804, "Araçatuba", "SP", "16010000"},
    {3505500, "Barretos", "SP", "14780000"},        {3170107, "Uberaba", "MG", "38010000"},
    {3170206, "Uberlândia", "MG", "38400000"},      {3143302, "Montes Claros", "MG", "39400000"},
    {1506138, "Redenção", "PA", "68550000"},        {1504208, "Marabá", "PA", "68500000"},
    {1505502, "Paragominas", "PA", "68625000"},     {1100122, "Ji-Paraná", "RO", "76900000"},
    {1100304, "Vilhena", "RO", "76980000"},         {1702109, "Araguaína", "TO", "77800000"},
    {1709500, "Gurupi", "TO", "77400000"},          {2916401, "Itapetinga", "BA", "45700000"},
    {4128104, "Umuarama", "PR", "87500000"},        {4301602, "Bagé", "RS", "96400000"},
};

// cadastrarGtaLote and permiteAlterarDia go as they are into ZERVA_PEC.PARAMETROS. Company 2 is
// the only one with cadastrarGtaLote set, matching its plans that bind each GTA to a lot.
struct Company { int code; const char *name; int cadastrarGtaLote; int permiteAlterarDia; bool granted; };
const Company kCompanies[] = {
    {1, "Frigorífico Boi Dourado Ltda", 0, 0, true},
    {2, "Frigorífico Vale do Araguaia S.A.", 1, 1, true},
    {3, "Pantanal Carnes e Derivados Ltda", 0, 1, true},
    // No grant for the demo user: the company list leaves it out.
    {4, "Frigorífico Serra Azul Ltda", 0, 0, false},
};

// visibCurral and ativo are written as given: INT is the only motive with visibCurral 0, and ANT
// the only inactive one.
struct Motive { const char *sigla; int codigo; const char *descricao; int visibCurral; int ativo; };
const Motive kMotives[] = {
    {"SBR", 1, "Animal sem brinco de identificação", 1, 1},
    {"BRD", 2, "Brinco divergente do DIA", 1, 1},
    {"DIA", 3, "DIA não apresentado ou ilegível", 1, 1},
    {"LST", 4, "Propriedade fora da Lista Trace", 1, 1},
    {"QRT", 5, "Permanência na propriedade inferior a 90 dias", 1, 1},
    {"IDA", 6, "Idade acima de 30 meses", 1, 1},
    {"VAC", 7, "Vacinação contra febre aftosa não comprovada", 1, 1},
    {"GTA", 8, "GTA com dados divergentes", 1, 1},
    {"MED", 9, "Carência de medicamento não cumprida", 1, 1},
    {"INT", 10, "Critério interno da indústria", 0, 1},
    {"ANT", 11, "Bloqueio sanitário (motivo antigo)", 1, 0},
};

// Plans refer to destinations by these ids 1 to 3. writeReferenceData gives motive rules to
// destinations 2 and 3 only.
struct Destination { int id; const char *descricao; const char *forma; };
const Destination kDestinations[] = {
    {1, "Mercado Interno", "D"},
    {2, "Exportação - União Europeia (Lista Trace)", "I"},
    {3, "Exportação - Demais Países", "D"},
};

// The order matters: ID_RACA is the index plus 1, and writeDia picks breeds by index (0, 2, 1, 3,
// 6, 13).
const char *const kBreeds[] = {
    "Nelore", "Angus", "Brangus", "Senepol", "Hereford", "Braford", "Tabapuã", "Guzerá",
    "Gir", "Brahman", "Canchim", "Simental", "Girolando", "Mestiço (Cruzamento Industrial)",
};
constexpr int kBreedCount = int(sizeof kBreeds / sizeof kBreeds[0]);

// Categories of cattle received (ESPECIE_GADO); the demo uses the first two.
const char *const kSpecies[] = {"Boi Gordo", "Vaca Gorda", "Novilha", "Touro", "Bubalino"};
constexpr int kSpeciesCount = int(sizeof kSpecies / sizeof kSpecies[0]);
// These are ID_ESPECIE_GADO values, which are the kSpecies index plus 1: 1 is "Boi Gordo" and 2 is
// "Vaca Gorda".
constexpr int kSpeciesMale = 1;
constexpr int kSpeciesFemale = 2;

// cityIndex indexes kCities, and producer i becomes entity 1001 + i and property 501 + i. Example:
// producer 0 has cityIndex 1, Rondonópolis, MT, so its property's CEP is 78700000 and its GTAs
// carry MT.
struct Producer { const char *name; const char *property; int cityIndex; };
const Producer kProducers[] = {
    {"João Batista de Oliveira", "Fazenda Santa Luzia", 1},
    {"Maria Aparecida Souza Lima", "Fazenda Boa Esperança", 2},
    {"Agropecuária Três Irmãos Ltda", "Fazenda Três Barras", 6},
    {"José Carlos Ferreira", "Fazenda São José", 3},
    {"Antônio Marcos Pereira", "Fazenda Bela Vista", 5},
    {"Fazendas Reunidas Rio Verde S.A.", "Fazenda Rio Verde", 14},
    {"Luiz Fernando Rezende", "Fazenda Recanto do Sol", 9},
    {"Sebastião Alves Moreira", "Sítio Água Limpa", 10},
    {"Ana Cláudia Martins", "Fazenda Campo Alegre", 12},
    {"Francisco de Assis Cardoso", "Fazenda Ouro Verde", 24},
    {"Paulo Roberto Nogueira", "Fazenda Santa Rita", 15},
    {"Cláudio Mendes Barbosa", "Fazenda Estrela do Norte", 7},
    {"Agropastoril Córrego Fundo Ltda", "Fazenda Córrego Fundo", 0},
    {"Geraldo Magela Teixeira", "Fazenda Lagoa Dourada", 21},
    {"Rosângela Batista Coelho", "Fazenda Serra Dourada", 16},
    {"Valdir Antônio Schneider", "Fazenda Capão Bonito", 27},
};
constexpr int kProducerCount = int(sizeof kProducers / sizeof kProducers[0]);

// Written once per company into ZERVA_PEC.PARAMETROS_SUMARIO, four rows for each of the four
// companies, with keys from nextId.
struct SummaryTag { const char *tag; const char *descricao; const char *sigla; };
const SummaryTag kSummaryTags[] = {
    {"Animais", "sem brinco", "SBR"},
    {"Animais", "fora da Lista", "LST"},
    {"Animais", "menos de 90 dias", "QRT"},
    {"Animais", "acima de 30 meses", "IDA"},
};

// Keys of the reference rows, as written (looked up again when they were written earlier).
struct Reference {
    // The values follow code * 10 + 1, so company 2 maps to 21, the key writeReferenceData gave
    // its line.
    QHash<int, qint64> lineOfCompany;        // company code -> ID_LINHA_PRODUCAO
    QVector<qint64> breeds;                  // ID_RACA by kBreeds index
    QVector<qint64> entities;                // ID_ENTIDADE by kProducers index
    QVector<qint64> properties;              // ID_PROPRIEDADE_RURAL by kProducers index
    // Taken from the producer's city. GTAs take their UF from it, and DIA numbers take their state
    // code from it.
    QVector<QString> propertyUf;             // state of each property
};

bool hasReferenceData(Seeder &s)
{
    // Company 1's row stands for the whole reference set, since both callers write that set inside
    // one transaction.
    return s.count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")) > 0;
}

void writeReferenceData(Seeder &s)
{
    // The companies are granted to the user who makes the demo (the user the windows run
    // as on this machine) and to the demo user ZERVA; company 4 to nobody, so the company
    // list shows the grants at work. User CONSULTA may only look at the tracked-lot screens.
    QStringList demoUsers{QStringLiteral("ZERVA")};
    // The session user, trimmed and upper-cased. An empty answer adds nobody, and ZERVA is not
    // added twice.
    const QString creator = s.db().selectValue(QStringLiteral("SELECT USER FROM DUAL")).toString().trimmed().toUpper();
    if (!creator.isEmpty() && !demoUsers.contains(creator))
        demoUsers << creator;
    // Read-only rows for CONSULTA on these three screens: every NO_ flag is 1.
    for (int screen : {7386, 7387, 7388})
        s.insert(QStringLiteral("ZERVA.PERMISSAO_TELA"),
                 {{"USUARIO", QStringLiteral("CONSULTA")}, {"TELA", screen}, {"NO_INSERT", 1},
                  {"NO_UPDATE", 1}, {"NO_DELETE", 1}});
    // ID_ESPECIE_GADO is the index plus 1, which kSpeciesMale and kSpeciesFemale rely on.
    for (int i = 0; i < kSpeciesCount; ++i)
        s.insert(QStringLiteral("ZERVA_PEC.ESPECIE_GADO"),
                 {{"ID_ESPECIE_GADO", i + 1}, {"DESCRICAO", QString::fromUtf8(kSpecies[i])}});
    for (const State &st : kStates)
        s.insert(QStringLiteral("ZERVA_MAT.ESTADO"),
                 {{"UF", st.uf}, {"NOME", QString::fromUtf8(st.name)}});
    for (const City &c : kCities) {
        s.insert(QStringLiteral("ZERVA_FIN.CIDADE"),
                 {{"ID_CIDADE", c.id}, {"DESCRICAO", QString::fromUtf8(c.name)}, {"UF", c.uf}});
        // One CEP row per city. A property points at its city only through this postal code.
        s.insert(QStringLiteral("ZERVA_FIN.CEP"), {{"CEP", c.cep}, {"CODIGO_CIDADE", c.id}});
    }
    for (const Destination &d : kDestinations)
        s.insert(QStringLiteral("ZERVA_PEC.DESTINO_ABATE"),
                 {{"ID_DESTINO_ABATE", d.id}, {"DESCRICAO", QString::fromUtf8(d.descricao)},
                  {"FORMA_CLASSIFICACAO_CRONOLOGIA", d.forma}});
    // Each motive gets one rule row for destination 2 and one for destination 3; destination 1
    // gets none.
    for (const Motive &m : kMotives) {
        s.insert(QStringLiteral("ZERVA_PEC.MOTIVO_DESCLASSIFICACAO"),
                 {{"SIGLA", m.sigla}, {"CODIGO", m.codigo}, {"DESCRICAO", QString::fromUtf8(m.descricao)},
                  {"VISIB_CURRAL", m.visibCurral}, {"ATIVO", m.ativo}});
        // The European destination sends disqualified animals to the home market; the other
        // export destination refuses only sanitary motives.
        const QString sigla = QString::fromLatin1(m.sigla);
        // Example: QRT is not sanitary, so its destination-3 row is EE with DESCLASSIFICA 0, while
        // VAC's is MI with 1.
        const bool sanitary = sigla == QLatin1String("VAC") || sigla == QLatin1String("MED")
                              || sigla == QLatin1String("GTA");
        s.insert(QStringLiteral("ZERVA_PEC.DESTINO_ABATE_MOTIVO"),
                 {{"ID_DESTINO_ABATE", 2}, {"MOTIVO_DESCLASSIFICACAO", m.sigla},
                  {"RESULTADO_CLASSIFICACAO", QStringLiteral("MI")}, {"DESCLASSIFICA", 1}});
        s.insert(QStringLiteral("ZERVA_PEC.DESTINO_ABATE_MOTIVO"),
                 {{"ID_DESTINO_ABATE", 3}, {"MOTIVO_DESCLASSIFICACAO", m.sigla},
                  {"RESULTADO_CLASSIFICACAO", sanitary ? QStringLiteral("MI") : QStringLiteral("EE")},
                  {"DESCLASSIFICA", sanitary ? 1 : 0}});
    }
    for (const Company &c : kCompanies) {
        s.insert(QStringLiteral("ZERVA_FIS.EMPRESA"),
                 {{"CODIGO_EMPRESA", c.code}, {"RAZAO_SOCIAL", QString::fromUtf8(c.name)}});
        s.insert(QStringLiteral("ZERVA_PEC.PARAMETROS"),
                 {{"CODIGO_EMPRESA", c.code}, {"CADASTRAR_GTA_LOTE_ABATE", c.cadastrarGtaLote},
                  {"PERMITE_ALTERAR_DIA", c.permiteAlterarDia}});
        s.insert(QStringLiteral("ZERVA_PCP.LINHA_PRODUCAO"),
                 {{"ID_LINHA_PRODUCAO", c.code * 10 + 1}, {"CODIGO_EMPRESA", c.code},
                  {"DESCRICAO", QStringLiteral("Linha de Abate de Bovinos")}});
        // Company 4 is the only company with granted false, so it gets no USUARIO_EMPRESA rows at
        // all.
        if (c.granted)
            for (const QString &user : demoUsers)
                s.insert(QStringLiteral("ZERVA.USUARIO_EMPRESA"), {{"USUARIO", user}, {"CODIGO_EMPRESA", c.code}});
        // nextId keeps counting across companies, so the summary rows of all companies get
        // consecutive keys.
        for (const SummaryTag &t : kSummaryTags)
            s.insert(QStringLiteral("ZERVA_PEC.PARAMETROS_SUMARIO"),
                     {{"ID_PARAMETROS_SUMARIO", s.nextId(QStringLiteral("ZERVA_PEC.PARAMETROS_SUMARIO"),
                                                         QStringLiteral("ID_PARAMETROS_SUMARIO"))},
                      {"CODIGO_EMPRESA", c.code}, {"MOTIVO_SUMARIO_TAG", t.tag},
                      {"MOTIVO_SUMARIO_DESCRICAO", t.descricao}, {"MOTIVO_SIGLA_CORVENDA", t.sigla}});
    }
    for (int i = 0; i < kBreedCount; ++i)
        s.insert(QStringLiteral("ZERVA_PEC.RACA"),
                 {{"ID_RACA", i + 1}, {"DESCRICAO", QString::fromUtf8(kBreeds[i])}});
    // The keys 1001.. and 501.. must agree with reference(). The property's CEP ties it to its
    // producer's city.
    for (int i = 0; i < kProducerCount; ++i) {
        const Producer &p = kProducers[i];
        const City &c = kCities[p.cityIndex];
        s.insert(QStringLiteral("ZERVA_VEN.ENTIDADE"),
                 {{"ID_ENTIDADE", 1000 + i + 1}, {"NOME", QString::fromUtf8(p.name)}});
        s.insert(QStringLiteral("ZERVA_PEC.PROPRIEDADE_RURAL"),
                 {{"ID_PROPRIEDADE_RURAL", 500 + i + 1}, {"DESCRICAO", QString::fromUtf8(p.property)},
                  {"CEP", c.cep}, {"ID_ENTIDADE", 1000 + i + 1}});
    }
}

// Rebuilds the keys with the same formulas writeReferenceData used instead of reading them back.
// The result is therefore the same whether the rows were written in this run or an earlier one. A
// formula changed in one place must be changed in the other.
Reference reference()
{
    Reference r;
    for (const Company &c : kCompanies)
        r.lineOfCompany.insert(c.code, c.code * 10 + 1);
    for (int i = 0; i < kBreedCount; ++i)
        r.breeds << i + 1;
    for (int i = 0; i < kProducerCount; ++i) {
        r.entities << 1000 + i + 1;
        r.properties << 500 + i + 1;
        r.propertyUf << QString::fromLatin1(kCities[kProducers[i].cityIndex].uf);
    }
    return r;
}

// Writes the whole set when company 1 is missing and nothing otherwise.
void ensureReferenceData(Seeder &s)
{
    if (!hasReferenceData(s))
        writeReferenceData(s);
}

// ---------------------------------------------------------------- receipts

// Whole months from a birth date to a date, as the database counts them.
int wholeMonths(const QDate &birth, const QDate &on)
{
    // Counts calendar months between the dates, less one when the birth day of month is not yet
    // reached. The last day of a short month counts as reached: 31 Jan to 28 Feb gives 1, and 15
    // Jan to 10 Mar gives 2 - 1 = 1.
    int months = (on.year() - birth.year()) * 12 + (on.month() - birth.month());
    if (on.day() < birth.day() && !(on.day() == on.daysInMonth() && birth.day() >= on.day()))
        --months;
    return months;
}

// A 15-digit DIA number: country 105, the state's code, nine digits and a check digit.
QString diaNumber(const QString &uf, qint64 serial)
{
    // Builds 14 digits: 105, the state code padded to two (00 for an unknown state) and the
    // serial's last nine digits padded to nine.
    QString body = QStringLiteral("105%1%2").arg(ibgeOf(uf), 2, 10, QLatin1Char('0'))
                       .arg(serial % 1000000000, 9, 10, QLatin1Char('0'));
    int sum = 0;
    int weight = 2;
    // Modulo-11 weighting: weights 2 to 9 from the rightmost digit, starting again at 2 after 9.
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        sum += body[i].digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // A remainder of 0 or 1 gives 11 or 10, written as 0; a remainder of 4 gives 7.
    const int dv = 11 - sum % 11;
    return body + QString::number(dv >= 10 ? 0 : dv);
}

struct LotPlan {
    // head is the lot's total. emergency goes only to the lot's first pen item, and traced goes to
    // every pen's RASTREADO and decides whether the lot's GTAs get DIAs by default.
    int head = 0;
    bool traced = true;
    int emergency = 0;
};

struct GtaPlan {
    int lot = -1;          // index into the receipt's lots, -1: GTA of the receipt
    int head = 0;          // head on the GTA
    bool invoice = true;   // came with the producer's invoice
    int dias = -1;         // DIAs registered (-1: one per head when the lot is traced)
    bool closed = false;
    QString lotMotive;     // lot-level disqualification
    QStringList diaMotives; // DIA-level disqualification of the first DIAs
};

struct ReceiptPlan {
    // company is a kCompanies code, producer a kProducers index and destination a DESTINO_ABATE
    // id. day counts from today, so 1 is tomorrow and -1 yesterday.
    int company = 1;
    int day = 1;           // slaughter date relative to today
    int producer = 0;
    int invoiceProducer = -1;  // the invoice names another producer (-1: the order's)
    int destination = 2;
    QVector<LotPlan> lots;
    QVector<GtaPlan> gtas;
    bool slaughtered = false;  // slaughter records written
    bool sameOrder = false;    // a further receipt of the previous plan's purchase order
};

// Writes one plan per call to write. closeSchedule must come before the plans of that company and
// day. sameOrder relies on the plans being written in the given order, since it reuses the last
// order written. The writer shares the Seeder's key counters and the Rng, so each draw it adds or
// removes shifts all later data.
class ReceiptWriter {
public:
    // diaSerialBase is the serial before the first DIA. writeDia increments before use, so a base
    // of 412345000 makes the first serial 412345001.
    ReceiptWriter(Seeder &s, const Reference &ref, const QDate &today, Rng &rng, qint64 diaSerialBase)
        : m_s(s), m_ref(ref), m_today(today), m_rng(rng), m_diaSerial(diaSerialBase) {}

    // Closes the slaughter schedule of a company on a day: its lots get a closing date.
    void closeSchedule(int company, int day) { m_closed.insert(qMakePair(company, day)); }

    void write(const ReceiptPlan &plan)
    {
        const QDate slaughter = m_today.addDays(plan.day);
        // The cattle arrive the day before slaughter, between 06:00 and 17:45 in quarter hours.
        const QDateTime received(slaughter.addDays(-1), QTime(m_rng.between(6, 17), m_rng.below(4) * 15));
        const qint64 entity = m_ref.entities[plan.producer];
        const qint64 property = m_ref.properties[plan.producer];
        const QString uf = m_ref.propertyUf[plan.producer];

        // sameOrder reuses the previous write's order only when there was one. Because nextId only
        // grows, a new key never equals m_lastOrder, so the order row is written exactly when the
        // key is new.
        const qint64 order = plan.sameOrder && m_lastOrder ? m_lastOrder
            : m_s.nextId(QStringLiteral("ZERVA_PEC.ORDEM_COMPRA_GADO"), QStringLiteral("ID_ORDEM_COMPRA_GADO"));
        // The order is issued twelve days before slaughter at 09:00 and names the plan's producer
        // as owner.
        if (order != m_lastOrder)
            m_s.insert(QStringLiteral("ZERVA_PEC.ORDEM_COMPRA_GADO"),
                       {{"ID_ORDEM_COMPRA_GADO", order}, {"CODIGO_EMPRESA", plan.company},
                        {"ID_PROPRIEDADE_RURAL", property}, {"ID_ENTIDADE_PROPRIETARIO", entity},
                        {"ID_LINHA_PRODUCAO", m_ref.lineOfCompany.value(plan.company)},
                        {"ID_DESTINO_ABATE", plan.destination}, {"DATA_EMISSAO", QDateTime(slaughter.addDays(-12), QTime(9, 0))}});
        m_lastOrder = order;
        const qint64 receipt = m_s.nextId(QStringLiteral("ZERVA_PEC.RECEBIMENTO_GADO"), QStringLiteral("ID_RECEBIMENTO_GADO"));
        m_s.insert(QStringLiteral("ZERVA_PEC.RECEBIMENTO_GADO"),
                   {{"ID_RECEBIMENTO_GADO", receipt}, {"ID_ORDEM_COMPRA_GADO", order},
                    {"ID_ENTIDADE_PROPRIETARIO", entity}, {"ID_PROPRIEDADE_RURAL", property},
                    {"DATA_EMISSAO", received}});

        // Lots of a company and day passed to closeSchedule get a closing time of 18:30 on the
        // slaughter day; other lots have none.
        const bool closed = m_closed.contains(qMakePair(plan.company, plan.day));
        QVector<qint64> lots;
        QVector<int> lotMales;
        int totalHead = 0, totalMales = 0;
        for (const LotPlan &lp : plan.lots) {
            const qint64 lot = m_s.nextId(QStringLiteral("ZERVA_PEC.LOTE_ABATE"), QStringLiteral("ID_LOTE_ABATE"));
            // The lot sequence counts per company and day across receipts, so company 1's first
            // three lots for tomorrow get 1, 2 and 3 in plan order.
            int &sequence = m_sequence[qMakePair(plan.company, plan.day)];
            ++sequence;
            m_s.insert(QStringLiteral("ZERVA_PEC.LOTE_ABATE"),
                       {{"ID_LOTE_ABATE", lot}, {"SEQUENCIA", sequence}, {"DATA", QDateTime(slaughter, QTime(0, 0))},
                        {"ID_ORDEM_COMPRA_GADO", order}, {"ID_DESTINO_ABATE", plan.destination},
                        {"DATA_FECHAMENTO", closed ? QVariant(QDateTime(slaughter, QTime(18, 30))) : QVariant()}});
            // One item per category received (steers and cows), each placed in a pen of the lot.
            const int males = lp.head * m_rng.between(55, 100) / 100;
            // males was drawn as 55 to 100 percent of the head, truncated: 18 head with a draw of
            // 70 gives 12 males and 6 females. The emergency head go to the first item written and
            // are reset to 0 after it.
            int emergency = lp.emergency;
            // Steers come first, then cows. A species with 0 head, such as the cows after a draw
            // of 100, gets neither an item nor a pen.
            for (const auto &[species, head] : {qMakePair(kSpeciesMale, males), qMakePair(kSpeciesFemale, lp.head - males)}) {
                if (head == 0)
                    continue;
                const qint64 item = m_s.nextId(QStringLiteral("ZERVA_PEC.ITEM_RECEBIMENTO_GADO"), QStringLiteral("ID_ITEM_RECEBIMENTO_GADO"));
                m_s.insert(QStringLiteral("ZERVA_PEC.ITEM_RECEBIMENTO_GADO"),
                           {{"ID_ITEM_RECEBIMENTO_GADO", item}, {"ID_RECEBIMENTO_GADO", receipt},
                            {"ID_ESPECIE_GADO", species}, {"QUANTIDADE", head}});
                // Each item gets its own pen row in the lot, so a lot has one or two pens and a
                // receipt with two lots has up to four items.
                m_s.insert(QStringLiteral("ZERVA_PEC.LOTE_ABATE_CURRAL"),
                           {{"ID_LOTE_ABATE_CURRAL", m_s.nextId(QStringLiteral("ZERVA_PEC.LOTE_ABATE_CURRAL"), QStringLiteral("ID_LOTE_ABATE_CURRAL"))},
                            {"ID_LOTE_ABATE", lot}, {"ID_ITEM_RECEBIMENTO_GADO", item},
                            {"QUANTIDADE", head}, {"QUANTIDADE_EMERGENCIA", emergency},
                            {"RASTREADO", lp.traced ? 1 : 0}});
                emergency = 0;
            }
            lots << lot;
            lotMales << males;
            totalHead += lp.head;
            totalMales += males;
        }

        // Invoices of the order: one per GTA, and one for a receipt still without GTA so
        // that the clerk has one to look up.
        const int invoiceProducer = plan.invoiceProducer >= 0 ? plan.invoiceProducer : plan.producer;
        // The invoice number is 100000 plus (id * 7) % 900000 plus 0 to 6, so key 5 gives 100035
        // to 100041. The invoice is dated the day before arrival and holds one item with the given
        // head.
        auto writeInvoice = [&](int head) {
            const qint64 id = m_s.nextId(QStringLiteral("ZERVA_PEC.NOTA_FISCAL_PRODUTOR"), QStringLiteral("ID_NOTA_FISCAL_PRODUTOR"));
            m_s.insert(QStringLiteral("ZERVA_PEC.NOTA_FISCAL_PRODUTOR"),
                       {{"ID_NOTA_FISCAL_PRODUTOR", id}, {"NUMERO_NOTA_FISCAL_PRODUTOR", 100000 + id * 7 % 900000 + m_rng.below(7)},
                        {"ID_PROPRIEDADE_RURAL", m_ref.properties[invoiceProducer]},
                        {"ID_ENTIDADE", m_ref.entities[invoiceProducer]}, {"ID_ORDEM_COMPRA_GADO", order},
                        {"DATA_EMISSAO", QDateTime(received.date().addDays(-1), QTime(8, 0))}});
            m_s.insert(QStringLiteral("ZERVA_PEC.ITEM_NOTA_FISCAL_PRODUTOR"),
                       {{"ID_ITEM_NOTA_FISCAL_PRODUTOR", m_s.nextId(QStringLiteral("ZERVA_PEC.ITEM_NOTA_FISCAL_PRODUTOR"), QStringLiteral("ID_ITEM_NOTA_FISCAL_PRODUTOR"))},
                        {"ID_NOTA_FISCAL_PRODUTOR", id}, {"QUANTIDADE", head}});
            return id;
        };
        // A receipt without GTAs still gets one invoice for all its head, so the clerk has one to
        // look up.
        if (plan.gtas.isEmpty())
            writeInvoice(totalHead);

        // The slaughter sequence restarts for each receipt and runs across all of its GTAs: 1, 2,
        // 3, ...
        int slaughterSequence = 0;
        for (const GtaPlan &gp : plan.gtas) {
            const qint64 invoice = gp.invoice ? writeInvoice(gp.head) : 0;
            const qint64 gta = m_s.nextval(QStringLiteral("ZERVA_PEC.SQ_GTA"));
            // A lot-bound GTA takes its lot's share of males, otherwise the receipt's, truncated.
            // A receipt of 30 head with 20 males and a GTA of 10 gives 20 * 10 / 30 = 6 males and
            // 4 females.
            const int males = gp.lot >= 0 ? lotMales[gp.lot] * gp.head / plan.lots[gp.lot].head
                                          : (totalHead > 0 ? totalMales * gp.head / totalHead : 0);
            const int females = gp.head - males;
            // Each sex's head are spread over four age bands; band 5 is always written as 0.
            const auto mBands = bands(males);
            const auto fBands = bands(females);
            // Issued 1 to 3 days before arrival and valid 5 to 10 days after issue.
            const QDate issued = received.date().addDays(-m_rng.between(1, 3));
            const bool lotDisqualified = !gp.lotMotive.isEmpty();
            // MARCA_REBANHO takes the property name from its second word and keeps three letters,
            // so "Fazenda Santa Luzia" gives "SAN". The vaccination date falls in May of this year
            // from June on and of last year before, so it is never after today.
            Columns g = {
                {"ID_GTA", gta}, {"CODIGO_EMPRESA", plan.company}, {"ID_RECEBIMENTO_GADO", receipt},
                {"NUMERO_GTA", m_rng.between(100000, 999999)},
                {"SERIE", QString(QLatin1Char(char('A' + m_rng.below(4))))},
                {"UF", uf}, {"MODELO", QStringLiteral("072006")},
                {"DATA_EMISSAO", QDateTime(issued, QTime(0, 0))},
                {"DATA_VALIDADE", QDateTime(issued.addDays(m_rng.between(5, 10)), QTime(0, 0))},
                {"VALOR_GTA", double(m_rng.between(1500, 4800)) / 100.0},
                {"GUIA_RECOLHIMENTO", QString::number(m_rng.between(10000000, 99999999))},
                {"CODIGO_ESTAB_ORIGEM", QStringLiteral("%1.%2.%3").arg(ibgeOf(uf)).arg(m_rng.between(100, 999)).arg(m_rng.between(1000, 9999))},
                {"ID_NOTA_FISCAL_PRODUTOR", gp.invoice ? QVariant(invoice) : QVariant()},
                {"ESPECIE_ANIMAL", QStringLiteral("B")},
                {"MARCA_REBANHO", QString::fromUtf8(kProducers[plan.producer].property).section(QLatin1Char(' '), 1).left(3).toUpper()},
                {"FAIXA1_M", mBands[0]}, {"FAIXA2_M", mBands[1]}, {"FAIXA3_M", mBands[2]}, {"FAIXA4_M", mBands[3]}, {"FAIXA5_M", 0},
                {"FAIXA1_F", fBands[0]}, {"FAIXA2_F", fBands[1]}, {"FAIXA3_F", fBands[2]}, {"FAIXA4_F", fBands[3]}, {"FAIXA5_F", 0},
                {"BRUCELOSE", m_rng.chance(60) ? 1 : 0}, {"TUBERCULOSE", m_rng.chance(40) ? 1 : 0}, {"AIE", 0},
                {"OUTRO", 0}, {"VACINA_FEBRE_AFTOSA", 1},
                {"DATA_FEBRE_AFTOSA", QDateTime(QDate(m_today.month() >= 6 ? m_today.year() : m_today.year() - 1, 5, m_rng.between(2, 28)), QTime(0, 0))},
                {"VACINA_PESTE_SUINA", 0}, {"VACINA_MAREK", 0},
                {"VACINA_BRUCELOSE", females > 0 ? 1 : 0}, {"VACINA_OUTRA", 0},
                {"DESCLASSIFICADO", lotDisqualified ? 1 : 0},
                {"JUSTIFICATIVA", lotDisqualified ? motiveDescription(gp.lotMotive) : QString()},
                {"DATA_DESCLASSIFICACAO", lotDisqualified ? QVariant(QDateTime(received.date(), QTime(16, 20))) : QVariant()},
                {"USUARIO_DESCLASSIFICACAO", lotDisqualified ? QStringLiteral("ZERVA") : QString()},
                {"ID_LOTE_ABATE", gp.lot >= 0 ? QVariant(lots[gp.lot]) : QVariant()},
                {"FECHADO", gp.closed ? 1 : 0},
                {"DATA_FECHAMENTO", gp.closed ? QVariant(QDateTime(received.date(), QTime(17, 45))) : QVariant()},
                {"USUARIO_FECHAMENTO", gp.closed ? QStringLiteral("ZERVA") : QString()},
            };
            m_s.insert(QStringLiteral("ZERVA_PEC.GTA"), g);
            // A lot-level motive also gets a GTA anomaly row, whose result follows the destination
            // through resultOf.
            if (lotDisqualified)
                m_s.insert(QStringLiteral("ZERVA_PEC.HISTORICO_ANOMALIA_GTA"),
                           {{"ID_HISTORICO_ANOMALIA_GTA", m_s.nextval(QStringLiteral("ZERVA_PEC.SQ_HISTORICO_ANOMALIA_GTA"))},
                            {"ID_GTA", gta}, {"RESULTADO_CLASSIFICACAO", resultOf(plan.destination)},
                            {"MOTIVO_DESCLASSIFICACAO", gp.lotMotive}});

            // The pointer is read only for a lot-bound GTA. A receipt-level GTA counts as traced
            // when any of the receipt's lots is traced.
            const LotPlan *lot = gp.lot >= 0 ? &plan.lots[gp.lot] : (plan.lots.isEmpty() ? nullptr : &plan.lots.first());
            bool traced = false;
            if (gp.lot >= 0)
                traced = lot->traced;
            else
                for (const LotPlan &lp : plan.lots)
                    traced = traced || lp.traced;
            // dias overrides the default of one DIA per head when traced and none when not. The
            // receipt with a traced lot of 15 and an untraced lot of 5 sets dias to 0 and gets no
            // DIAs.
            const int diaCount = gp.dias >= 0 ? gp.dias : (traced ? gp.head : 0);
            for (int i = 0; i < diaCount; ++i) {
                // The first `males` DIAs are male, and the DIA motives apply to the first DIAs in
                // order.
                const bool male = i < males;
                const QString diaMotive = i < gp.diaMotives.size() ? gp.diaMotives[i] : QString();
                // Slaughtered receipts need the DIA's key for the slaughter record, so writeDia
                // fetches the key before inserting.
                const auto [dia, number] = writeDia(gta, uf, male, diaMotive, plan.slaughtered);
                if (plan.slaughtered) {
                    // A receipt-level GTA spreads its DIAs over the lots by head count through
                    // lotOfHead.
                    const qint64 targetLot = gp.lot >= 0 ? lots[gp.lot] : lotOfHead(plan, lots, i);
                    // An animal is fit only with no DIA motive and no lot motive. The motive
                    // recorded is the DIA's, or else the lot's.
                    writeSlaughter(targetLot, dia, number, ++slaughterSequence, diaMotive.isEmpty() && !lotDisqualified,
                                   diaMotive.isEmpty() ? gp.lotMotive : diaMotive, plan.destination);
                }
            }
        }
    }

private:
    // The lot that slaughters the receipt's head number `head` (from 0): the lots in turn,
    // each taking as many head as it received.
    static qint64 lotOfHead(const ReceiptPlan &plan, const QVector<qint64> &lots, int head)
    {
        // With lots of 10 and 8 head, heads 0 to 9 go to the first lot and 10 to 17 to the second.
        // A head beyond the total goes to the last lot.
        int upTo = 0;
        for (qsizetype k = 0; k < lots.size(); ++k) {
            upTo += plan.lots[k].head;
            if (head < upTo)
                return lots[k];
        }
        return lots.last();
    }

    std::array<int, 4> bands(int head)
    {
        // Most slaughter cattle are 13 to 36 months old.
        std::array<int, 4> b{0, 0, 0, 0};
        for (int i = 0; i < head; ++i) {
            const int r = m_rng.below(100);
            // One draw per head: 0 to 2 gives band 1 (3%), 3 to 47 band 2 (45%), 48 to 89 band 3
            // (42%) and the rest band 4 (10%).
            b[r < 3 ? 0 : r < 48 ? 1 : r < 90 ? 2 : 3]++;
        }
        return b;
    }

    static QString motiveDescription(const QString &sigla)
    {
        for (const Motive &m : kMotives)
            if (sigla == QLatin1String(m.sigla))
                return QString::fromUtf8(m.descricao);
        // An unknown sigla gives an empty justification.
        return QString();
    }

    static QString resultOf(int destination)
    {
        // Destination 1 gives EX and every other destination gives MI.
        return destination == 1 ? QStringLiteral("EX") : QStringLiteral("MI");
    }

    QPair<qint64, QString> writeDia(qint64 gta, const QString &uf, bool male, const QString &motive, bool needId)
    {
        // The serial is incremented before use, so serials follow on across all the GTAs and
        // receipts of this writer.
        const QString number = diaNumber(uf, ++m_diaSerial);
        // Born 14 to 34 months plus up to 27 days before today. IDADE_MESES is counted to today,
        // not to the slaughter date.
        const QDate birth = m_today.addMonths(-m_rng.between(14, 34)).addDays(-m_rng.below(28));
        const int r = m_rng.below(100);
        // Breed by draw: 0 to 61 Nelore, 62 to 69 Brangus, 70 to 75 Angus, 76 to 79 Senepol, 80 to
        // 84 Tabapuã and 85 to 89 the crossbreed. Draws of 90 to 99 choose any breed with a second
        // draw, which only this case consumes.
        const int breed = r < 62 ? 0 : r < 70 ? 2 : r < 76 ? 1 : r < 80 ? 3 : r < 85 ? 6 : r < 90 ? 13 : m_rng.below(kBreedCount);
        const Columns columns = {
                    {"ID_GTA", gta}, {"NUMERO_DIA", number},
                    {"SEXO", male ? QStringLiteral("M") : QStringLiteral("F")},
                    {"DATA_NASCIMENTO", QDateTime(birth, QTime(0, 0))}, {"IDADE_MESES", wholeMonths(birth, m_today)},
                    {"ID_RACA", m_ref.breeds[breed]}, {"DESCLASSIFICADO", motive.isEmpty() ? 0 : 1},
                    {"MOTIVO_DESCLASSIFICACAO", motive}, {"ID_SEM_BRINCO", QVariant()}};
        // When no key is needed, the sequence is read inside the INSERT and 0 is returned.
        // Otherwise the key is fetched first and the row goes through a second cached statement
        // with ID_DIA as a plain column.
        if (!needId && motive.isEmpty()) {
            m_s.insert(QStringLiteral("ZERVA_PEC.DIA"), QStringLiteral("ID_DIA"), QStringLiteral("ZERVA_PEC.SQ_DIA"), columns);
            return {0, number};
        }
        const qint64 id = m_s.nextval(QStringLiteral("ZERVA_PEC.SQ_DIA"));
        Columns withId = columns;
        withId.prepend({QStringLiteral("ID_DIA"), id});
        m_s.insert(QStringLiteral("ZERVA_PEC.DIA"), withId);
        // A disqualified DIA also gets an anomaly row, always with result EX.
        if (!motive.isEmpty())
            m_s.insert(QStringLiteral("ZERVA_PEC.HISTORICO_ANOMALIA_DIA"),
                       {{"ID_HISTORICO_ANOMALIA_DIA", m_s.nextval(QStringLiteral("ZERVA_PEC.SQ_HISTORICO_ANOMALIA_DIA"))},
                        {"ID_DIA", id}, {"RESULTADO_CLASSIFICACAO", QStringLiteral("EX")},
                        {"MOTIVO_DESCLASSIFICACAO", motive}});
        return {id, number};
    }

    void writeSlaughter(qint64 lot, qint64 dia, const QString &number, int sequence, bool fit, const QString &motive, int destination)
    {
        const qint64 id = m_s.nextId(QStringLiteral("ZERVA_PEC.REGISTRO_ABATE"), QStringLiteral("ID_REGISTRO_ABATE"));
        // The ear tag is the DIA number. Fit animals are recorded as EU on destination 2 and OK
        // elsewhere, while unfit ones take resultOf(destination).
        m_s.insert(QStringLiteral("ZERVA_PEC.REGISTRO_ABATE"),
                   {{"ID_REGISTRO_ABATE", id}, {"ID_LOTE_ABATE", lot}, {"ID_DIA", dia},
                    {"NUMERO_BRINCO", number}, {"SEQUENCIA_ABATE", sequence}});
        m_s.insert(QStringLiteral("ZERVA_PEC.REGISTRO_CURRAL"),
                   {{"ID_REGISTRO_CURRAL", m_s.nextId(QStringLiteral("ZERVA_PEC.REGISTRO_CURRAL"), QStringLiteral("ID_REGISTRO_CURRAL"))},
                    {"ID_DIA", dia}, {"RESULTADO_CLASSIFICACAO", fit ? (destination == 2 ? QStringLiteral("EU") : QStringLiteral("OK"))
                                                                     : resultOf(destination)}});
        // The anomaly is recorded at control point CUR with whichever motive the caller passed,
        // the DIA's or the lot's.
        if (!motive.isEmpty())
            m_s.insert(QStringLiteral("ZERVA_PEC.HISTORICO_ANOMALIA"),
                       {{"ID_HISTORICO_ANOMALIA", m_s.nextval(QStringLiteral("ZERVA_PEC.SQ_HISTORICO_ANOMALIA"))},
                        {"ID_REGISTRO_ABATE", id}, {"RESULTADO_CLASSIFICACAO", resultOf(destination)},
                        {"MOTIVO_DESCLASSIFICACAO", motive}, {"PONTO_CONTROLE", QStringLiteral("CUR")}});
    }

    Seeder &m_s;
    const Reference &m_ref;
    QDate m_today;
    Rng &m_rng;
    qint64 m_diaSerial;
    // The (company, day) pairs passed to closeSchedule.
    QSet<QPair<int, int>> m_closed;
    QHash<QPair<int, int>, int> m_sequence;   // (company, day) -> last lot sequence
    // 0 means no order yet, so sameOrder on the first plan written starts a new order.
    qint64 m_lastOrder = 0;
};

// The demo's receipts. Tomorrow (the date the window opens on) carries the cases the
// screens are tried with; today's schedule of company 1 is closed and slaughtered.
QVector<ReceiptPlan> demoPlans()
{
    // lot(25, false, 1) is 25 untraced head with one of them for emergency.
    auto lot = [](int head, bool traced = true, int emergency = 0) { return LotPlan{head, traced, emergency}; };
    auto gta = [](int head) { GtaPlan g; g.head = head; return g; };
    QVector<ReceiptPlan> plans;
    auto add = [&](int company, int day, int producer, QVector<LotPlan> lots, QVector<GtaPlan> gtas,
                   int destination = 2) -> ReceiptPlan & {
        ReceiptPlan p;
        p.company = company; p.day = day; p.producer = producer; p.lots = lots; p.gtas = gtas;
        // Day 0 or earlier makes the plan slaughtered. The reference returned points into plans
        // and is used only before the next add, which may move the vector's storage.
        p.destination = destination; p.slaughtered = day <= 0;
        plans << p;
        return plans.last();
    };

    // Company 1, one GTA per receipt: tomorrow.
    add(1, 1, 0, {lot(18)}, {gta(18)});                                    // complete, traced
    add(1, 1, 1, {lot(12)}, {});                                           // traced, GTA still to register
    {
        GtaPlan g = gta(25); g.invoice = false;                            // owner from the order
        add(1, 1, 2, {lot(25, false, 1)}, {g}, 1);                         // untraced, one for emergency
    }
    {
        GtaPlan a = gta(20); a.closed = true;
        // Both GTAs are receipt-level, so their males come from the whole receipt and their DIAs
        // fall in its one lot.
        GtaPlan b = gta(10); b.dias = 6;                                   // DIAs still to be typed
        add(1, 1, 3, {lot(30)}, {a, b});                                   // two GTAs of one receipt
    }
    add(1, 1, 4, {lot(16, false)}, {}, 1);                                 // untraced, no GTA
    {
        GtaPlan g = gta(22); g.lotMotive = QStringLiteral("LST");          // lot disqualified
        add(1, 1, 5, {lot(22)}, {g});
    }
    {
        GtaPlan g = gta(14); g.diaMotives = {QStringLiteral("SBR"), QStringLiteral("BRD")};
        ReceiptPlan &p = add(1, 1, 6, {lot(14)}, {g});
        // Producer 7's property and entity go on the invoice, while the order and the GTA name
        // producer 6.
        p.invoiceProducer = 7;                                             // invoice of another owner
    }
    {
        GtaPlan g = gta(20); g.dias = 0;
        add(1, 1, 8, {lot(15), lot(5, false)}, {g});                       // traced and untraced pens
    }
    // Company 1, today: closed schedule, slaughtered.
    add(1, 0, 9, {lot(19)}, {gta(19)});
    {
        GtaPlan g = gta(21); g.closed = true; g.diaMotives = {QStringLiteral("IDA")};
        add(1, 0, 10, {lot(21)}, {g});
    }
    // Equivalent to a gta(17) whose invoice is false, built inline.
    add(1, 0, 11, {lot(17, false)}, {[] { GtaPlan g; g.head = 17; g.invoice = false; return g; }()}, 1);
    add(1, 0, 5, {lot(12, false)}, {}, 1);                                 // closed day, GTA missing
    // Company 1, yesterday: slaughtered and closed GTAs.
    {
        GtaPlan g = gta(15); g.closed = true;
        add(1, -1, 12, {lot(15)}, {g});
        GtaPlan h = gta(24); h.closed = true;
        add(1, -1, 13, {lot(24)}, {h}, 3);
    }
    // Company 1, the day after tomorrow: receipts waiting for their GTAs.
    add(1, 2, 14, {lot(20)}, {});
    add(1, 2, 15, {lot(13)}, {});
    add(1, 2, 0, {lot(26, false)}, {}, 1);

    // Company 2, one GTA per slaughter lot: tomorrow.
    {
        GtaPlan g = gta(25); g.lot = 0;                                    // the second lot lacks its GTA
        add(2, 1, 3, {lot(25), lot(15)}, {g});
    }
    add(2, 1, 4, {lot(18)}, {});
    {
        GtaPlan g = gta(24); g.lot = 0;
        add(2, 1, 11, {lot(24, false)}, {g}, 1);
    }
    // Company 2, today: slaughtered, schedule open.
    {
        GtaPlan g = gta(16); g.lot = 0;
        add(2, 0, 7, {lot(16)}, {g});
    }

    // Company 3, tomorrow.
    add(3, 1, 8, {lot(22)}, {gta(22)}, 3);
    add(3, 1, 9, {lot(11)}, {});
    // Company 4 (not granted to the demo user), tomorrow.
    add(4, 1, 10, {lot(19)}, {gta(19)});
    // Company 3, today, slaughtered with the schedule open: one purchase order (destination 3,
    // where only sanitary motives disqualify) with two receipts, the first with two lots, the
    // second with one, each with its GTA. The company registers GTAs per receipt, so each GTA
    // counts its whole receipt: it can be saved, and its lot disqualified with and without a
    // destination result. Its DIAs have slaughter records with ear tags: a transfer between
    // the two receipts is refused.
    add(3, 0, 12, {lot(10), lot(8)}, {gta(18)}, 3);
    // sameOrder reuses the order of the receipt written just before, so this plan must stay right
    // after the one it continues.
    add(3, 0, 12, {lot(12)}, {gta(12)}, 3).sameOrder = true;
    // Company 3, tomorrow: one purchase order with two receipts not slaughtered yet, each with
    // its GTA and DIAs, so DIAs can be moved from one receipt's GTA to the other's.
    add(3, 1, 15, {lot(6)}, {gta(6)}, 3);
    // This plan continues the previous plan's order in the same way and must stay right after it.
    add(3, 1, 15, {lot(4)}, {gta(4)}, 3).sameOrder = true;
    return plans;
}

bool hasDemoReceipts(Seeder &s)
{
    // Company 2 orders come only from demoPlans, since seedScale writes company 1 only, so volume
    // data does not stop a later demo seed.
    return s.count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 2")) > 0;
}

} // namespace

QDate serverToday(data::Database &db)
{
    // The value's type depends on the engine and driver: a date-time, a date or text beginning
    // yyyy-MM-dd. Anything else falls back to this machine's date.
    const QVariant v = db.selectValue(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : QDate::currentDate();
}

void seedDemo(data::Database &db)
{
    seedDemo(db, serverToday(db));
}

void seedDemo(data::Database &db, const QDate &today)
{
    // Reference rows and receipts share one transaction. When receipts already exist the lambda
    // returns and the transaction commits with nothing new.
    inTransaction(db, [&] {
        Seeder s(db);
        ensureReferenceData(s);
        if (hasDemoReceipts(s))
            return;
        const Reference ref = reference();
        // With a fixed seed and DIA base, every run for a given date writes the same rows.
        Rng rng(7386);
        ReceiptWriter writer(s, ref, today, rng, 412345000);
        // Registered before writing, so company 1's lots of today and yesterday get their closing
        // date.
        writer.closeSchedule(1, 0);
        writer.closeSchedule(1, -1);
        for (const ReceiptPlan &plan : demoPlans())
            writer.write(plan);
    });
}

void seedScale(data::Database &db, qint64 receipts)
{
    seedScale(db, receipts, serverToday(db));
}

void seedScale(data::Database &db, qint64 receipts, const QDate &today)
{
    inTransaction(db, [&] {
        Seeder s(db);
        ensureReferenceData(s);
        const Reference ref = reference();
        // Each run draws from its own range of DIA numbers, past every DIA already stored.
        const qint64 stored = s.count(QStringLiteral("SELECT COUNT(*) FROM ZERVA_PEC.DIA"));
        // Example: with no DIAs stored the seed is 20000 and the first DIA serial is 700000001.
        Rng rng(20000 + quint64(stored));
        ReceiptWriter writer(s, ref, today, rng, 700000000 + stored);
        for (qint64 i = 0; i < receipts; ++i) {
            // No schedule is closed and slaughtered stays false, so these receipts get no closing
            // dates and no slaughter records, even on past days.
            ReceiptPlan p;
            p.company = 1;
            // The first kScaleReceiptsPerDay receipts fall on tomorrow, the next as many on today,
            // then each earlier day in turn.
            p.day = 1 - int(i / kScaleReceiptsPerDay);
            p.producer = rng.below(kProducerCount);
            p.destination = rng.chance(70) ? 2 : 1;
            // Only destination 2 receipts can be traced, 90% of them, and untraced receipts get no
            // DIAs.
            const bool traced = p.destination == 2 && rng.chance(90);
            const int head = rng.between(8, 32);
            // One lot per receipt of 8 to 32 head, with one emergency head 3% of the time.
            p.lots = {LotPlan{head, traced, rng.chance(3) ? 1 : 0}};
            // Nine draws in ten give the receipt a GTA covering the whole lot, and 85% of those
            // GTAs carry an invoice.
            if (rng.below(10) != 9) {
                GtaPlan g;
                g.head = head;
                g.invoice = rng.chance(85);
                p.gtas = {g};
            }
            writer.write(p);
        }
    });
}

} // namespace zerva::suite
