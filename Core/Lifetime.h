#pragma once

#include <memory>
#include <utility>

// Lets an object hand out callbacks that do nothing once it is gone: an answer that comes from
// the event loop may outlive the one who asked.
class Lifetime
{
public:
    template <typename Call> auto guard(Call call) const
    {
        return
            [alive = std::weak_ptr<const int>(m_token), call = std::move(call)](auto &&...arguments) mutable {
                if (alive.lock())
                    call(std::forward<decltype(arguments)>(arguments)...);
            };
    }

private:
    std::shared_ptr<const int> m_token = std::make_shared<const int>(0);
};
