/*
 * Hands out the candidate GTA rows one at a time. It keeps a running count of lines against the
 * current row's head limit and moves on to the next row once the count passes it.
 */
#include "lots/ColocacaoDias.h"

#include <algorithm>
#include <cmath>

namespace zerva::lots {

ColocacaoDias::ColocacaoDias(std::vector<GtaCandidata> candidatas)
    : m_candidatas(std::move(candidatas))
{
    for (const GtaCandidata &c : m_candidatas)
        if (!m_diasPorGta.contains(c.idGta))
            m_diasPorGta.insert(c.idGta, c.quantidadeDia);
    if (!m_candidatas.empty()) {
        entraNaLinha();
        // This overrides the held+1 that entraNaLinha sets, which counts a line carried over from
        // a full row. Here contaLinha adds the first line itself: a GTA holding 8 of 10 takes
        // lines at counts 9 and 10, and the eleventh moves on.
        m_contagem = m_candidatas.front().quantidadeDia;
    }
}

void ColocacaoDias::entraNaLinha()
{
    const GtaCandidata &c = m_candidatas[m_atual];
    m_contagem = m_diasPorGta.value(c.idGta) + 1;
    m_limite = c.totalDoLote ? (m_totalDosLotes[c.idGta] += c.totalRecebido) : c.totalRecebido;
}

std::optional<qint64> ColocacaoDias::gtaParaDia()
{
    while (m_atual < m_candidatas.size()) {
        const qint64 idGta = m_candidatas[m_atual].idGta;
        if (!m_descartadas.contains(idGta) && double(m_contagem) <= m_limite)
            return idGta;
        if (++m_atual < m_candidatas.size())
            entraNaLinha();
    }
    return std::nullopt;
}

bool ColocacaoDias::confirmaVagas(qint64 idGta, qint64 diasNoBanco)
{
    qint64 &dias = m_diasPorGta[idGta];
    if (diasNoBanco > dias) {
        m_contagem += diasNoBanco - dias;
        dias = diasNoBanco;
    }
    if (double(m_contagem) <= m_limite && double(diasNoBanco) < m_limite)
        return true;
    // Pushes the count past the limit, so gtaParaDia goes on to the next row.
    m_contagem = std::max(m_contagem, qint64(std::floor(m_limite)) + 1);
    return false;
}

} // namespace zerva::lots
