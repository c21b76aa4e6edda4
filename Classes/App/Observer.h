// Observer: the interface through which the social-network bridge tells its listeners of a sign-in result.
#pragma once

/** Told of a social-network result with its code and value. Main thread only. */
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNotify(int code, int value) = 0;
};
