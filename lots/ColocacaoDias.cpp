#include "lots/ColocacaoDias.h"

namespace zerva::lots {

ColocacaoDias::ColocacaoDias(std::vector<GtaCandidata> candidatas)
    : m_candidatas(std::move(candidatas))
{
    for (const GtaCandidata &c : m_candidatas)
        if (!m_diasPorGta.contains(c.idGta))
            m_diasPorGta.insert(c.idGta, c.quantidadeDia);
    if (!m_candidatas.empty())
        m_contagem = m_candidatas.front().quantidadeDia;
}

std::optional<qint64> ColocacaoDias::gtaParaDia()
{
    while (m_atual < m_candidatas.size()) {
        const GtaCandidata &c = m_candidatas[m_atual];
        if (double(m_contagem) <= c.totalRecebido)
            return c.idGta;
        if (++m_atual < m_candidatas.size())
            m_contagem = m_diasPorGta.value(m_candidatas[m_atual].idGta) + 1;
    }
    return std::nullopt;
}

} // namespace zerva::lots
