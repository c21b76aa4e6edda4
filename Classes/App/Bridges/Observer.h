// Observer and ObserverPattern: the interface through which the social-network bridge tells its listeners of a result, and their list.
#pragma once

#include <vector>

/** Told of a social-network result with its code and value. Main thread only. */
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNotify(int code, int value) = 0;
};

/** An ordered list of observers, not owned; the same observer may be listed more than once. */
class ObserverPattern {
public:
    virtual ~ObserverPattern() = default;

    /** Appends, duplicates included. */
    void AddObserver(Observer* observer) { _observers.push_back(observer); }
    /** Removes the first occurrence; the others keep their order. */
    void DelObserver(Observer* observer) {
        for (auto it = _observers.begin(); it != _observers.end(); ++it) {
            if (*it == observer) {
                _observers.erase(it);
                return;
            }
        }
    }
    /** Tells each listed observer in order, skipping nulls; an observer may not change the list meanwhile. */
    void NotifyObservers(int code, int value) {
        const std::vector<Observer*> listed = _observers;
        for (Observer* observer : listed) {
            if (observer) observer->OnNotify(code, value);
        }
    }
    const std::vector<Observer*>& getObservers() const { return _observers; }

private:
    std::vector<Observer*> _observers;
};
