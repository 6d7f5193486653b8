#pragma once
// Records the motives of key list 11 for one DIA (and for its slaughter record, when there
// is one), as the DIA page does when a clerk disqualifies a DIA; it commits by itself.
#include <QVariant>

namespace zerva::lots {

class RegistroMotivosDia {
public:
    virtual ~RegistroMotivosDia() = default;
    virtual void registraMotivosDia(const QVariant &idRecebimentoGado, const QVariant &idDia) = 0;
};

// The DIA disqualification's own recording block, on the connection "Data_Base".
class RegistroMotivosDiaNoBanco : public RegistroMotivosDia {
public:
    void registraMotivosDia(const QVariant &idRecebimentoGado, const QVariant &idDia) override;
};

} // namespace zerva::lots
