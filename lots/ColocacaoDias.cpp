#include "lots/ColocacaoDias.h"

namespace zerva::lots {

ColocacaoDias::ColocacaoDias(std::vector<GtaCandidata> candidatas)
    : m_candidatas(std::move(candidatas))
{
    for (const GtaCandidata &c : m_candidatas)
        if (!m_diasPorGta.contains(c.idGta))
            m_diasPorGta.insert(c.idGta, c.quantidadeDia);
    if (!m_candidatas.empty()) {
        entraNaLinha();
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
        if (double(m_contagem) <= m_limite)
            return m_candidatas[m_atual].idGta;
        if (++m_atual < m_candidatas.size())
            entraNaLinha();
    }
    return std::nullopt;
}

} // namespace zerva::lots
