/*
 * Forwards both calls to the runner by id; an empty handle answers false or does nothing.
 */
#include "platform/routines/routine_handle.h"

#include "platform/routines/routine_runner.h"

namespace mivo {

bool RoutineHandle::IsRunning() const { return m_runner && m_runner->IsRunning(m_id); }

void RoutineHandle::Stop() const {
    if (m_runner) m_runner->Stop(m_id);
}

}  // namespace mivo
